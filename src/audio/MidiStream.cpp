/*
 * Plays queued buffers of stream events against the mixer's sample clock. Mix walks the front
 * buffer one event at a time: it renders the sink's sound for the samples until each event is due,
 * then sends the event to the sink. Out, Restart, Pause and Stop change the queue and the run flag
 * under mutex_, which Mix also holds. The position callback is invoked under its own lock after
 * mutex_ is released, so SetCallback waits for a callback already in progress to return.
 */
#include "audio/MidiStream.hpp"

#include <cmath>
#include <cstring>

namespace {
// Reads four bytes in host byte order; memcpy avoids an unaligned read from the event buffer.
std::uint32_t Word(const std::uint8_t* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}
}  // namespace

MidiStreamOut::MidiStreamOut(std::shared_ptr<MidiSink> sink, int sampleRate) : sink_(std::move(sink)), rate_(sampleRate) {}

void MidiStreamOut::SetCallback(std::function<void(std::uint32_t)> callback) {
  std::lock_guard lock(callbackMutex_);
  callback_ = std::move(callback);
}

void MidiStreamOut::SetDivision(int division) {
  std::lock_guard lock(mutex_);
  division_ = division;
}

bool MidiStreamOut::Out(MIDIHDR& header) {
  std::lock_guard lock(mutex_);
  if (!header.prepared || header.inQueue) return false;
  header.inQueue = true;
  queue_.push_back(&header);
  return true;
}

void MidiStreamOut::Restart() {
  std::lock_guard lock(mutex_);
  running_ = true;
}

void MidiStreamOut::Pause() {
  std::lock_guard lock(mutex_);
  running_ = false;
  if (sink_) sink_->AllSoundOff();
}

void MidiStreamOut::Stop() {
  std::lock_guard lock(mutex_);
  running_ = false;
  DropQueue();
  // 500000 microseconds per quarter note is the MIDI default of 120 beats per minute.
  tempo_ = 500000;
  if (sink_) sink_->AllSoundOff();
}

bool MidiStreamOut::Running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void MidiStreamOut::DropQueue() {
  // Clearing inQueue lets the owner refill and queue these headers again.
  for (MIDIHDR* h : queue_) h->inQueue = false;
  queue_.clear();
  offset_ = 0;
  pending_ = false;
  untilEvent_ = 0;
}

double MidiStreamOut::SamplesPerTick() const {
  // SMPTE division: the high byte is the negated frame rate and the low byte is ticks per frame.
  // For example, 0xE728 gives 25 fps and 40 ticks, so 44100/1000 = 44.1 samples per tick.
  if (division_ & 0x8000) {
    int fps = -static_cast<std::int8_t>(division_ >> 8);
    int perFrame = division_ & 0xFF;
    return fps > 0 && perFrame > 0 ? static_cast<double>(rate_) / (fps * perFrame) : 0.0;
  }
  // Metrical division: at tempo 500000, 96 ticks and 44100 Hz, one tick is 0.5*44100/96, about
  // 229.7 samples. A zero division makes every event due at once.
  return division_ > 0 ? tempo_ * 1e-6 * rate_ / division_ : 0.0;
}

void MidiStreamOut::Render(float* out, int frames) {
  if (sink_ && frames > 0) sink_->Render(out, frames);
}

void MidiStreamOut::Mix(float* out, int frames) {
  std::unique_lock lock(mutex_);
  int pos = 0;
  while (pos < frames) {
    if (!running_ || queue_.empty()) {
      Render(out + 2 * pos, frames - pos);
      return;
    }
    MIDIHDR& h = *queue_.front();
    if (offset_ + 12 > h.dwBytesRecorded) {  // an empty or ragged buffer is done
      h.inQueue = false;
      queue_.pop_front();
      offset_ = 0;
      continue;
    }
    const std::uint8_t* ev = h.lpData + offset_;
    if (!pending_) {
      // Using += keeps the overshoot left from the previous wait, so rounding does not drift over
      // many events.
      untilEvent_ += Word(ev) * SamplesPerTick();
      pending_ = true;
    }
    if (untilEvent_ > 0) {
      // Rounding up can make an event sound up to one sample late; the overshoot stays negative in
      // untilEvent_ and is taken off the next wait.
      int n = static_cast<int>(std::min<double>(frames - pos, std::ceil(untilEvent_)));
      Render(out + 2 * pos, n);
      untilEvent_ -= n;
      pos += n;
      continue;
    }
    // The event is due: play it.
    std::uint32_t word = Word(ev + 8);
    std::uint32_t size = 12;
    if (word & MEVT_F_LONG) {
      std::uint32_t len = word & 0xFFFFFF;
      std::uint32_t padded = (len + 3) & ~3u;
      if (offset_ + 12 + padded > h.dwBytesRecorded) padded = len = 0;  // cut off: play nothing of it
      const std::uint8_t* data = ev + 12;
      // Only a block starting with F0 is sent, without the F0 and without a trailing F7 if one is
      // present.
      if (sink_ && len >= 2 && data[0] == 0xF0) sink_->SysEx(data + 1, static_cast<int>(len - 1 - (data[len - 1] == 0xF7)));
      size += padded;
    } else if ((word >> 24 & 0x3F) == (MEVT_TEMPO >> 24)) {
      // A zero tempo is ignored, so a tempo event cannot make samples per tick fall to zero.
      if (std::uint32_t t = word & 0xFFFFFF) tempo_ = t;
    } else if ((word & 0xFF) < 0xF0 && (word & 0xFF) >= 0x80) {
      if (sink_) sink_->ShortMessage(word & 0xFFFFFF);
    }
    offset_ += size;
    pending_ = false;
    if (offset_ >= h.dwBytesRecorded) {
      h.inQueue = false;
      queue_.pop_front();
      offset_ = 0;
    }
    // The callback may call Out, Stop or Restart, which take mutex_, so it runs with mutex_
    // released. The loop then reads the queue and run state afresh.
    if (word & MEVT_F_CALLBACK) {
      lock.unlock();
      {
        std::lock_guard cb(callbackMutex_);
        if (callback_) callback_(word);
      }
      lock.lock();
    }
  }
}
