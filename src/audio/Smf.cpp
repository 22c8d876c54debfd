/*
 * Reads Standard MIDI Files of format 0 or 1 and parses each track into events stamped with
 * absolute tick times. The events are merged into one time-ordered list and written back as a
 * format-0 image with a single track. The input's end-of-track events are dropped, and one new one
 * is placed at the latest track end. The piece's length in seconds is worked out from the division
 * and the tempo events. SMF_Load feeds ConvertSmf from disk.
 */
#include "audio/Smf.hpp"

#include <algorithm>
#include <cstring>

#include "core/FileRead.hpp"
#include "core/Log.hpp"

namespace {
// Running status is already resolved, so each event's bytes stand alone and need no status from an
// earlier event.
struct Event {
  std::uint64_t time = 0;
  std::vector<std::uint8_t> bytes;  // status written out, then the data
};

// Big-endian header fields, e.g. bytes 00 00 01 E0 give 480.
std::uint32_t Be32(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
int Be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Parses one track from p (just past its chunk header) up to its end-of-track
// event. Returns the position after that event, or null when the track is
// damaged.
const std::uint8_t* ParseTrack(const std::uint8_t* p, const std::uint8_t* end, std::vector<Event>& events,
                               std::uint64_t& endTime) {
  // Delta times add up to the absolute tick. `running` keeps the last channel status for data that
  // comes without one, and sysex and meta events clear it.
  std::uint64_t time = 0;
  int running = 0;
  while (p < end) {
    std::uint32_t delta = 0;
    int n = ReadVarLen(p, end, delta);
    if (n == 0) return nullptr;
    p += n;
    time += delta;
    if (p >= end) return nullptr;
    int status = *p;
    if (status < 0x80) {
      if (running == 0) return nullptr;  // data with no status before it
      status = running;
    } else {
      ++p;
    }
    Event ev;
    ev.time = time;
    ev.bytes.push_back(static_cast<std::uint8_t>(status));
    if (status < 0xF0) {
      running = status;
      // Program change and channel pressure carry one data byte, other channel messages two; e.g.
      // 0xC5 takes one, 0x90 takes two.
      int len = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (end - p < len) return nullptr;
      ev.bytes.insert(ev.bytes.end(), p, p + len);
      p += len;
    } else if (status == 0xF0 || status == 0xF7) {
      running = 0;
      std::uint32_t len = 0;
      int m = ReadVarLen(p, end, len);
      if (m == 0 || static_cast<std::uint64_t>(end - p - m) < len) return nullptr;
      ev.bytes.insert(ev.bytes.end(), p, p + m + len);
      p += m + len;
    } else if (status == 0xFF) {
      running = 0;
      if (p >= end) return nullptr;
      int type = *p;
      std::uint32_t len = 0;
      int m = ReadVarLen(p + 1, end, len);
      if (m == 0 || static_cast<std::uint64_t>(end - p - 1 - m) < len) return nullptr;
      // End-of-track is not kept as an event: its time becomes the track's end, and the merged
      // track gets one of its own.
      if (type == 0x2F) {
        endTime = time;
        return p + 1 + m + len;
      }
      ev.bytes.insert(ev.bytes.end(), p, p + 1 + m + len);
      p += 1 + m + len;
    } else {
      return nullptr;  // system common and real-time bytes do not belong in a file
    }
    events.push_back(std::move(ev));
  }
  return nullptr;  // the file ended before the track's end-of-track event
}
}  // namespace

// Groups of 7 bits, most significant first, with the high bit set on all but the last byte; e.g.
// 0x81 0x00 gives 128 and returns 2.
int ReadVarLen(const std::uint8_t* p, const std::uint8_t* end, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (p + i >= end) return 0;
    value = (value << 7) | (p[i] & 0x7F);
    if ((p[i] & 0x80) == 0) return i + 1;
  }
  return 0;
}

void WriteVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  value = std::min<std::uint32_t>(value, 0x0FFFFFFF);
  std::uint8_t buf[4];
  int n = 0;
  // The lowest 7 bits land in buf first and are emitted last; e.g. 200 fills buf with 0x48 then
  // 0x81 and is written as 0x81 0x48.
  buf[n++] = value & 0x7F;
  while (value >>= 7) buf[n++] = static_cast<std::uint8_t>((value & 0x7F) | 0x80);
  while (n > 0) out.push_back(buf[--n]);
}

bool ConvertSmf(const std::vector<std::uint8_t>& file, const std::string& name, SmfImage& out) {
  const char* shown = name.c_str();
  const std::uint8_t* f = file.data();
  // The header length is assumed to be 6 here, so the first track header is looked for at byte 14
  // and the first event at byte 22.
  if (file.size() < kSmfFirstEvent || std::memcmp(f, "MThd", 4) != 0 || std::memcmp(f + 14, "MTrk", 4) != 0) {
    LogReport("Midi %s Init 標準MIDIでない(4)", shown);
    return false;
  }
  if (Be32(f + 4) != 6) {
    LogReport("Midi %s Init 標準MIDIでない(6)", shown);
    return false;
  }
  int format = Be16(f + 8);
  if (format == 2) {
    LogReport("Midi %s Init 対応フォーマットが2でない", shown);
    return false;
  }
  if (format > 2) {
    LogReport("Midi %s Init 対応フォーマットが0または1でない", shown);
    return false;
  }
  int tracks = Be16(f + 10);
  int division = Be16(f + 12);

  // Each track in turn, starting 8 bytes past the end of the one before.
  std::vector<std::vector<Event>> perTrack(static_cast<size_t>(tracks));
  std::uint64_t endTime = 0;
  const std::uint8_t* end = f + file.size();
  const std::uint8_t* p = f + kSmfFirstEvent;
  for (int t = 0; t < tracks; ++t) {
    if (t > 0) {
      // The track's stated length is not used: the next track must begin right after the previous
      // end-of-track event.
      if (end - p < 8 || std::memcmp(p, "MTrk", 4) != 0) {
        LogReport("Midi %s Init トラック%dが壊れています", shown, t);
        return false;
      }
      p += 8;
    }
    std::uint64_t trackEnd = 0;
    p = ParseTrack(p, end, perTrack[static_cast<size_t>(t)], trackEnd);
    if (!p) {
      LogReport("Midi %s Init トラック%dが壊れています", shown, t);
      return false;
    }
    endTime = std::max(endTime, trackEnd);
  }

  // One list in time order; at equal times the lower track first.
  std::vector<Event> merged;
  for (auto& tr : perTrack) std::move(tr.begin(), tr.end(), std::back_inserter(merged));
  // stable_sort keeps the concatenation order among equal times, so events within a track also
  // keep their order.
  std::stable_sort(merged.begin(), merged.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
  Event eot;
  // endTime is at least every event's time, because each track's events come before its own end,
  // so the last delta is never negative.
  eot.time = endTime;
  eot.bytes = {0xFF, 0x2F, 0x00};
  merged.push_back(std::move(eot));

  std::vector<std::uint8_t>& img = out.bytes;
  img.clear();
  img.insert(img.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1});
  img.push_back(static_cast<std::uint8_t>(division >> 8));
  img.push_back(static_cast<std::uint8_t>(division & 0xFF));
  // The track length is written as 0 here and patched into bytes 18..21 once all events are in.
  // Each event carries its own status byte, so the image uses no running status.
  img.insert(img.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
  std::uint64_t prev = 0;
  for (const Event& ev : merged) {
    WriteVarLen(img, static_cast<std::uint32_t>(std::min<std::uint64_t>(ev.time - prev, 0xFFFFFFFFu)));
    prev = ev.time;
    img.insert(img.end(), ev.bytes.begin(), ev.bytes.end());
  }
  std::vector<std::uint8_t> len;
  PutBe32(len, static_cast<std::uint32_t>(img.size() - kSmfFirstEvent));
  std::copy(len.begin(), len.end(), img.begin() + 18);
  out.division = division;

  // The length: tempo segments from 500000 microseconds per quarter note, or
  // fixed frames per second for an SMPTE division.
  double seconds = 0;
  if (division & 0x8000) {
    // The high byte is the negative frame rate as a signed byte; e.g. 0xE728 gives 25 frames of 40
    // ticks, which is 1000 ticks per second.
    int fps = -static_cast<std::int8_t>(division >> 8);
    int perFrame = division & 0xFF;
    if (fps > 0 && perFrame > 0) seconds = static_cast<double>(endTime) / (fps * perFrame);
  } else if (division > 0) {
    double tempo = 500000;
    std::uint64_t segStart = 0;
    for (const Event& ev : merged) {
      bool isTempo = ev.bytes.size() >= 6 && ev.bytes[0] == 0xFF && ev.bytes[1] == 0x51 && ev.bytes[2] == 3;
      bool last = &ev == &merged.back();
      if (!isTempo && !last) continue;
      // Each segment runs at the tempo set before it, and the appended end-of-track event closes
      // the last one. For example, division 480 with no tempo event and an end at 960 ticks gives
      // 960 * 500000e-6 / 480 = 1 second.
      seconds += (ev.time - segStart) * tempo * 1e-6 / division;
      segStart = ev.time;
      if (isTempo) tempo = (ev.bytes[3] << 16) | (ev.bytes[4] << 8) | ev.bytes[5];
    }
  }
  out.seconds = seconds;
  return true;
}

bool SMF_Load(const std::string& path, const std::string& name, SmfImage& out) {
  std::string bytes;
  // A file that cannot be read, or that exceeds the MIDI size cap, fails here with a line naming
  // `name`.
  if (!ReadWholeFile(path, FileKind::Midi, bytes)) {
    LogReport("Midi %s Create ファイルが開けません", name.c_str());
    return false;
  }
  const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
  return ConvertSmf(file, name, out);
}
