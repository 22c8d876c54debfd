#include "data/Record.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/core/Checked.hpp"
#include "shell/core/Log.hpp"
#include "shell/core/Text.hpp"

int fileVersion = kDataVersion;
int newerFileFlag = 0;
int stripCR = 0;

RecordReader::RecordReader(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

void RecordReader::Fail(const std::string& what) {
  if (failed_) return;
  failed_ = true;
  error_ = what;
  errorOffset_ = pos_;
}

bool RecordReader::ReadFailed(std::size_t n) {
  if (failed_) return false;
  Fail("file ends early: " + std::to_string(n) + " bytes needed, " + std::to_string(Remaining()) + " left");
  return false;
}

bool RecordReader::ReadCount(std::int32_t& k, std::size_t minBytes) {
  if (!ReadInt32(k)) return false;
  if (k < 0) {
    Fail("negative count " + std::to_string(k));
    return false;
  }
  if (minBytes && static_cast<std::size_t>(k) > Remaining() / minBytes) {
    Fail("count " + std::to_string(k) + " does not fit in the " + std::to_string(Remaining()) + " bytes left");
    return false;
  }
  return true;
}

bool RecordReader::Skip(std::size_t n) {
  if (n > Remaining()) {
    Fail("file ends early");
    return false;
  }
  pos_ += n;
  return true;
}

void cRecord::ClearFields() {
  fields_.clear();
  strings_.clear();
}

void cRecord::AddString(std::string& text) { strings_.push_back({this, &text}); }

void cRecord::RemoveCR() {
  for (auto& s : strings_) s.text->erase(std::remove(s.text->begin(), s.text->end(), '\r'), s.text->end());
}

bool cRecord::ReadRecord(RecordReader& in) {
  RegisterFields(fileVersion);
  std::int32_t n = 0;
  if (!in.ReadInt32(n)) return false;
  if (n < 0) {
    in.Fail("negative field block count");
    return false;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    // A count beyond the registered blocks is reported and read into block 0,
    // which closes the game after this frame.
    FieldDesc& f = At(fields_, i);
    if (!in.Read(f.data, static_cast<std::size_t>(f.size) * static_cast<std::size_t>(f.count))) return false;
  }
  std::int32_t m = 0;
  if (!in.ReadInt32(m)) return false;
  if (m < 0) {
    in.Fail("negative text count");
    return false;
  }
  std::string buf;
  for (std::int32_t a = 0; a < m; ++a) {
    std::int32_t len = 0;
    if (!in.ReadInt32(len)) return false;
    if (len <= 0) {
      in.Fail("text length " + std::to_string(len));
      return false;
    }
    StringRef& s = At(strings_, a);
    if (len == 1) {
      s.text->clear();
      continue;
    }
    if (static_cast<std::size_t>(len) > in.Remaining()) {
      in.Fail("text of " + std::to_string(len) + " bytes runs past the end");
      return false;
    }
    buf.resize(static_cast<std::size_t>(len));
    in.Read(buf.data(), buf.size());
    s.text->assign(buf.c_str());
  }
  if (stripCR) RemoveCR();
  if (fileVersion != kDataVersion) RegisterFields(kDataVersion);
  return true;
}

void cRecord::WriteRecord(RecordWriter& out) {
  RegisterFields(kDataVersion);
  out.WriteInt32(static_cast<std::int32_t>(fields_.size()));
  for (auto& f : fields_) out.Write(f.data, static_cast<std::size_t>(f.size) * static_cast<std::size_t>(f.count));
  out.WriteInt32(static_cast<std::int32_t>(strings_.size()));
  for (auto& s : strings_) {
    // A text is stored up to its first NUL.
    std::size_t len = std::strlen(s.text->c_str());
    out.WriteInt32(static_cast<std::int32_t>(len + 1));
    if (len) {
      out.Write(s.text->data(), len);
      out.Write("", 1);
    }
  }
}

std::unique_ptr<RecordReader> OpenRecordFileRead(const std::string& nameIn) {
  std::string name = nameIn.empty() ? "err" : nameIn;
  std::ifstream in(name, std::ios::binary);
  if (!in) return nullptr;
  std::string bytes;
  // One read of the known size (stages run to tens of megabytes); a stream
  // without a size is read to its end.
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  } else {
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (in.bad()) return nullptr;
  auto reader = std::make_unique<RecordReader>(std::move(bytes), name);
  std::int32_t version = 0;
  if (!reader->ReadInt32(version)) return nullptr;
  fileVersion = version;
  if (fileVersion > kDataVersion) {
    newerFileFlag = 1;
    return nullptr;
  }
  newerFileFlag = 0;
  return reader;
}

RecordWriter OpenRecordFileWrite() {
  RecordWriter out;
  out.WriteInt32(kDataVersion);
  return out;
}

bool CommitRecordFile(const std::string& name, const RecordWriter& out) {
  std::string tmp = name + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) {
      LogReport("cannot write %s", SjisToUtf8(name).c_str());
      return false;
    }
    f.write(out.Bytes().data(), static_cast<std::streamsize>(out.Bytes().size()));
    f.flush();
    if (!f) {
      f.close();
      std::remove(tmp.c_str());
      LogReport("cannot write %s", SjisToUtf8(name).c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, name, ec);
  if (ec) {
    std::remove(tmp.c_str());
    LogReport("cannot write %s: %s", SjisToUtf8(name).c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

bool LoadRecordFile(cRecord& record, const std::string& name) {
  auto in = OpenRecordFileRead(name);
  if (!in) return false;
  if (!record.ReadRecord(*in)) {
    LogReport("%s: %s at byte %zu", SjisToUtf8(in->Name()).c_str(), in->Error().c_str(), in->ErrorOffset());
    return false;
  }
  return true;
}

bool SaveRecordFile(cRecord& record, const std::string& name) {
  RecordWriter out = OpenRecordFileWrite();
  record.WriteRecord(out);
  return CommitRecordFile(name, out);
}

void ReportLoadFailure(const std::string& name) {
  std::string n = SjisToUtf8(name);
  if (newerFileFlag)
    LogError("%s の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。", n.c_str());
  else
    LogError("%s の読み込みに失敗しました！", n.c_str());
}
