#include "audio/MidiStreamPlayer.hpp"

#include <algorithm>
#include <cstring>

#include "audio/Mixer.hpp"
#include "core/Log.hpp"

namespace {
void PutWord(std::uint8_t* p, std::uint32_t w) { std::memcpy(p, &w, 4); }
std::uint32_t GetWord(const std::uint8_t* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// One event of the converted track, as read at a position.
struct TrackEvent {
  std::uint32_t delta = 0;
  std::uint32_t next = 0;        // position after the event
  std::uint32_t word = 0;        // the stream event word; 0 for an event that is skipped
  const std::uint8_t* body = nullptr;  // long events: the bytes after the length
  std::uint32_t dataLen = 0;           // long events: status byte and body
  std::uint8_t status = 0;
  bool endOfTrack = false;
  bool ok = false;
};

TrackEvent ReadTrackEvent(const std::vector<std::uint8_t>& img, std::uint32_t at) {
  TrackEvent e;
  const std::uint8_t* end = img.data() + img.size();
  const std::uint8_t* p = img.data() + at;
  int n = ReadVarLen(p, end, e.delta);
  if (n == 0) return e;
  p += n;
  if (p >= end) return e;
  int status = *p;
  if (status == 0xFF) {
    if (end - p < 2) return e;
    int type = p[1];
    std::uint32_t len = 0;
    int m = ReadVarLen(p + 2, end, len);
    if (m == 0 || static_cast<std::uint64_t>(end - p - 2 - m) < len) return e;
    const std::uint8_t* body = p + 2 + m;
    if (type == 0x51 && len == 3) e.word = MEVT_TEMPO | (body[0] << 16) | (body[1] << 8) | body[2];
    if (type == 0x2F) {
      e.word = kEndOfTrackEvent | MEVT_F_CALLBACK;
      e.endOfTrack = true;
    }
    p = body + len;
  } else if (status == 0xF0 || status == 0xF7) {
    std::uint32_t len = 0;
    int m = ReadVarLen(p + 1, end, len);
    if (m == 0 || static_cast<std::uint64_t>(end - p - 1 - m) < len) return e;
    e.status = static_cast<std::uint8_t>(status);
    e.body = p + 1 + m;
    e.dataLen = len + 1;
    // The status byte goes first, then the data after the length.
    e.word = MEVT_F_LONG | (len + 1);
    p = p + 1 + m + len;
  } else if (status >= 0x80) {
    int len = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
    if (end - p < 1 + len) return e;
    e.word = static_cast<std::uint32_t>(status) | (p[1] << 8) | (len == 2 ? p[2] << 16 : 0);
    p += 1 + len;
  } else {
    return e;
  }
  e.next = static_cast<std::uint32_t>(p - img.data());
  e.ok = true;
  return e;
}
}  // namespace

MidiStreamPlayer::MidiStreamPlayer(const std::string& path, const std::string& name, std::shared_ptr<MidiSink> sink,
                                   Mixer& mixer)
    : mixer_(mixer), m_name(name) {
  if (!SMF_Load(path, name, m_image)) {
    m_image.bytes.clear();
    return;
  }
  for (int i = 0; i < 2; ++i) {
    m_buffers[i].assign(kMidiBufferSize, 0);
    m_headers[i].lpData = m_buffers[i].data();
    m_headers[i].dwBufferLength = kMidiBufferSize;
  }
  m_stream = std::make_shared<MidiStreamOut>(std::move(sink));
  m_stream->SetDivision(m_image.division);
  m_stream->SetCallback([this](std::uint32_t event) { OnPositionCallback(event); });
  mixer_.AddSource(m_stream);
  std::lock_guard lock(mutex_);
  m_dwReadPos = kSmfFirstEvent;
  m_nState = kStopped;
  Fill();
}

MidiStreamPlayer::~MidiStreamPlayer() {
  if (!m_stream) return;
  // First cut the callback (it may be waiting for this player's lock), then
  // take the buffers back from the stream before they are freed.
  m_stream->SetCallback(nullptr);
  m_stream->Stop();
  mixer_.RemoveSource(m_stream.get());
}

int MidiStreamPlayer::State() const {
  std::lock_guard lock(mutex_);
  return m_nState;
}

void MidiStreamPlayer::Restart(bool loop) {
  std::lock_guard lock(mutex_);
  RestartLocked(loop);
}

void MidiStreamPlayer::Stop(bool pause) {
  std::lock_guard lock(mutex_);
  StopLocked(pause);
}

void MidiStreamPlayer::RestartLocked(bool loop) {
  if (!Loaded()) return;
  m_bLoop = loop;
  if (m_nState == kPlaying) return;
  bool resuming = m_nState == kPaused;
  m_stream->Restart();
  m_nState = kPlaying;
  if (!resuming && !Exhausted()) Fill();
}

void MidiStreamPlayer::StopLocked(bool pause) {
  if (!Loaded()) return;
  if (pause) {
    if (m_nState == kPlaying) {
      m_stream->Pause();
      m_nState = kPaused;
    }
    return;
  }
  m_stream->Stop();
  m_nState = kStopped;
  m_dwReadPos = kSmfFirstEvent;
  m_nNext = 0;
  Fill();
}

std::uint32_t WriteStreamEvents(const std::vector<std::uint8_t>& image, std::uint32_t& readPos, std::uint8_t* buf,
                                std::uint32_t size) {
  std::memset(buf, 0, size);
  std::uint32_t used = 0;
  std::int64_t last = -1;
  std::uint32_t carried = 0;  // ticks of skipped events, added to the next written one
  while (readPos < image.size()) {
    TrackEvent e = ReadTrackEvent(image, readPos);
    if (!e.ok) {  // the rest of the image cannot be read: end the piece here
      readPos = static_cast<std::uint32_t>(image.size());
      break;
    }
    std::uint32_t delta = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t(carried) + e.delta, 0xFFFFFFFF));
    std::uint32_t bytes = 12 + ((e.dataLen + 3) & ~3u);
    if (e.word == 0 || bytes > size) {
      // Meta events other than tempo and end of track, and a system-exclusive
      // block larger than a whole buffer, are skipped with their time kept.
      carried = delta;
      readPos = e.next;
      continue;
    }
    if (used + bytes > size) break;
    PutWord(buf + used, delta);
    PutWord(buf + used + 4, 0);
    PutWord(buf + used + 8, e.word);
    if (e.dataLen > 0) {
      buf[used + 12] = e.status;
      std::memcpy(buf + used + 13, e.body, e.dataLen - 1);
    }
    last = used;
    used += bytes;
    carried = 0;
    readPos = e.next;
    if (e.endOfTrack) break;
  }
  if (last >= 0) PutWord(buf + last + 8, GetWord(buf + last + 8) | MEVT_F_CALLBACK);
  return used;
}

void MidiStreamPlayer::Fill() {
  MIDIHDR& h = m_headers[m_nNext];
  if (Exhausted() || h.inQueue) return;
  std::uint32_t used = WriteStreamEvents(m_image.bytes, m_dwReadPos, m_buffers[m_nNext].data(), kMidiBufferSize);
  if (used == 0) return;
  h.dwBytesRecorded = used;
  h.prepared = true;
  if (!m_stream->Out(h)) LogReport("Midi %s Out %s", m_name.c_str(), "buffer still queued");
  m_nNext ^= 1;
}

void MidiStreamPlayer::OnPositionCallback(std::uint32_t event) {
  std::lock_guard lock(mutex_);
  if ((event & 0xFFFFFF) == kEndOfTrackEvent) {
    StopLocked(false);
    // A piece that takes no time (no ticks, a zero division) would start
    // again at the same sample for ever: it plays once.
    if (m_bLoop && m_image.seconds > 0) RestartLocked(true);
  } else if (!Exhausted()) {
    Fill();
  }
}
