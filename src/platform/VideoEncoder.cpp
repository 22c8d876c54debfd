/*
 * Records pictures and sound into a video file through FFmpeg. Open picks the container and
 * encoders from the file extension, and FfmpegEncoder::Start sets up both encoders, a pixel
 * converter from 0RGB32, a resampler from interleaved s16, a sound FIFO and the file header.
 * AddFrame encodes one picture per call, each counted as one frame at the set rate. AddSound
 * resamples into the FIFO, and Drain cuts the FIFO into encoder-sized frames. Finish writes out
 * the remaining sound, flushes both encoders, writes the trailer and frees everything; it does
 * nothing when Start never finished.
 */
#include "platform/VideoEncoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace platform {

namespace {

// Turns an FFmpeg error code into its text.
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// One container choice, matched by extension. Each codec has two encoder names; the first one this
// FFmpeg provides is used.
struct Form {
  const char* extension;
  const char* video;  // encoder names, the first one found is taken
  const char* video2;
  const char* audio;
  const char* audio2;
  AVPixelFormat pixels;
};

// The .mkv form pairs ffv1 and pcm_s16le, both lossless, with 0RGB32 pixels, so its pictures need
// no colour conversion. The other forms convert to YUV420P.
const Form kForms[] = {
    {".mp4", "libx264", "h264", "aac", "aac", AV_PIX_FMT_YUV420P},
    {".webm", "libvpx-vp9", "vp9", "libopus", "opus", AV_PIX_FMT_YUV420P},
    {".mkv", "ffv1", "ffv1", "pcm_s16le", "pcm_s16le", AV_PIX_FMT_0RGB32},
};

// b is only tried when a is not available.
const AVCodec* FindEncoder(const char* a, const char* b) {
  const AVCodec* c = avcodec_find_encoder_by_name(a);
  return c ? c : avcodec_find_encoder_by_name(b);
}

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t = tail;
  if (s.size() < t.size()) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = s[s.size() - t.size() + i];
    // Only the path is lower-cased (ASCII A to Z), so the tails must be written in lower case.
    // "CLIP.MP4" matches ".mp4".
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != t[i]) return false;
  }
  return true;
}

class FfmpegEncoder : public VideoEncoder {
 public:
  ~FfmpegEncoder() override { Close(); }

  bool Start(const VideoSettings& s, const Form& form, std::string& error) {
    settings_ = s;
    // FFmpeg guesses the muxer from the file name given here.
    int r = avformat_alloc_output_context2(&format_, nullptr, nullptr, s.path.c_str());
    if (r < 0 || !format_) return Fail(error, "cannot make a file of this form", r);
    const AVCodec* videoCodec = FindEncoder(form.video, form.video2);
    const AVCodec* audioCodec = FindEncoder(form.audio, form.audio2);
    if (!videoCodec || !audioCodec) {
      // When both encoders are missing, the error names the picture encoder.
      error = std::string("this FFmpeg has no encoder ") + (videoCodec ? form.audio : form.video);
      return false;
    }
    // Picture.
    video_ = avcodec_alloc_context3(videoCodec);
    video_->width = s.width;
    video_->height = s.height;
    video_->pix_fmt = form.pixels;
    // With a time base of 1/fps, pts counts frames: at 60 fps, frame 120 falls at 2 s. gop_size =
    // fps puts a keyframe at least once a second.
    video_->time_base = AVRational{1, s.fps};
    video_->framerate = AVRational{s.fps, 1};
    video_->gop_size = s.fps;
    // Containers that ask for global headers get the codec headers out of band.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (std::string(videoCodec->name) == "libx264") av_opt_set(video_->priv_data, "preset", "veryfast", 0);
    if (std::string(videoCodec->name) == "libvpx-vp9") {
      av_opt_set(video_->priv_data, "deadline", "realtime", 0);
      av_opt_set_int(video_->priv_data, "cpu-used", 8, 0);
    }
    if ((r = avcodec_open2(video_, videoCodec, nullptr)) < 0) return Fail(error, "the picture encoder", r);
    videoStream_ = avformat_new_stream(format_, nullptr);
    avcodec_parameters_from_context(videoStream_->codecpar, video_);
    videoStream_->time_base = video_->time_base;
    // Sound: the encoder's own rate and sample format where it has a list.
    audio_ = avcodec_alloc_context3(audioCodec);
    // Takes the first sample format the encoder lists, or s16 when it lists none.
    audio_->sample_fmt = audioCodec->sample_fmts ? audioCodec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    audio_->sample_rate = s.sampleRate;
    // Keeps the settings rate if the encoder lists it, else uses the encoder's first rate. With a
    // list of {48000, 24000} and 44100 asked for, the file gets 48000 and swresample converts.
    if (audioCodec->supported_samplerates) {
      audio_->sample_rate = audioCodec->supported_samplerates[0];
      for (const int* rate = audioCodec->supported_samplerates; *rate; ++rate)
        if (*rate == s.sampleRate) audio_->sample_rate = s.sampleRate;
    }
    av_channel_layout_default(&audio_->ch_layout, s.channels);
    audio_->bit_rate = 192000;
    audio_->time_base = AVRational{1, audio_->sample_rate};
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((r = avcodec_open2(audio_, audioCodec, nullptr)) < 0) return Fail(error, "the sound encoder", r);
    audioStream_ = avformat_new_stream(format_, nullptr);
    avcodec_parameters_from_context(audioStream_->codecpar, audio_);
    audioStream_->time_base = audio_->time_base;

    // The input side is interleaved s16 at the settings rate, with the default layout for the
    // channel count.
    AVChannelLayout in;
    av_channel_layout_default(&in, s.channels);
    if ((r = swr_alloc_set_opts2(&resample_, &audio_->ch_layout, audio_->sample_fmt, audio_->sample_rate, &in,
                                 AV_SAMPLE_FMT_S16, s.sampleRate, 0, nullptr)) < 0 ||
        (r = swr_init(resample_)) < 0)
      return Fail(error, "the sound converter", r);
    // Holds sound in the encoder's own format between AddSound and Drain. 4096 samples is only the
    // starting size; av_audio_fifo_write grows it as needed.
    fifo_ = av_audio_fifo_alloc(audio_->sample_fmt, audio_->ch_layout.nb_channels, 4096);
    // Source and target have the same size, so only the pixel format changes and point sampling
    // loses nothing.
    scale_ = sws_getContext(s.width, s.height, AV_PIX_FMT_0RGB32, s.width, s.height, form.pixels, SWS_POINT, nullptr,
                            nullptr, nullptr);
    picture_ = av_frame_alloc();
    picture_->format = form.pixels;
    picture_->width = s.width;
    picture_->height = s.height;
    packet_ = av_packet_alloc();
    if (!fifo_ || !scale_ || !picture_ || !packet_ || av_frame_get_buffer(picture_, 0) < 0) {
      error = "out of memory";
      return false;
    }
    // Must come before avformat_write_header, which writes the metadata.
    for (const auto& [key, value] : s.metadata) av_dict_set(&format_->metadata, key.c_str(), value.c_str(), 0);
    // Muxers flagged AVFMT_NOFILE do their own I/O and get no file opened here.
    if (!(format_->oformat->flags & AVFMT_NOFILE) && (r = avio_open(&format_->pb, s.path.c_str(), AVIO_FLAG_WRITE)) < 0)
      return Fail(error, "cannot create " + s.path, r);
    if ((r = avformat_write_header(format_, nullptr)) < 0) return Fail(error, "the file header", r);
    // Set only once the header is written. If Start fails earlier, the destructor's Close frees
    // whatever was allocated.
    opened_ = true;
    return true;
  }

  bool AddFrame(const std::uint32_t* pixels, std::string& error) override {
    // The encoder may still hold the previous picture's buffer, so a fresh one is made if it is
    // shared.
    int r = av_frame_make_writable(picture_);
    if (r < 0) return Fail(error, "the picture", r);
    const std::uint8_t* src[1] = {reinterpret_cast<const std::uint8_t*>(pixels)};
    // The input is read as rows of exactly width pixels of 4 bytes each, with no padding.
    const int stride[1] = {settings_.width * 4};
    sws_scale(scale_, src, stride, 0, settings_.height, picture_->data, picture_->linesize);
    picture_->pts = frames_++;
    return Send(video_, videoStream_, picture_, error);
  }

  bool AddSound(const std::int16_t* samples, std::size_t count, std::string& error) override {
    // count goes to swresample as samples per channel. The output bound also covers samples still
    // buffered inside the resampler.
    const int outMax = swr_get_out_samples(resample_, static_cast<int>(count));
    AVFrame* converted = av_frame_alloc();
    converted->format = audio_->sample_fmt;
    converted->sample_rate = audio_->sample_rate;
    av_channel_layout_copy(&converted->ch_layout, &audio_->ch_layout);
    // At least one sample, so the buffer allocation never asks for zero.
    converted->nb_samples = std::max(outMax, 1);
    bool ok = av_frame_get_buffer(converted, 0) >= 0;
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(samples)};
    const int got = ok ? swr_convert(resample_, converted->data, converted->nb_samples, in, static_cast<int>(count)) : -1;
    // The conversion counts as failed unless every converted sample goes into the FIFO.
    ok = got >= 0 && av_audio_fifo_write(fifo_, reinterpret_cast<void**>(converted->data), got) == got;
    av_frame_free(&converted);
    if (!ok) {
      error = "the sound could not be converted";
      return false;
    }
    return Drain(false, error);
  }

  bool Finish(std::string& error) override {
    if (!opened_) return true;
    // Leftover sound is encoded first, then each encoder is flushed with a null frame. The trailer
    // is written even after an earlier failure, and ok keeps the first error.
    bool ok = Drain(true, error) && Send(video_, videoStream_, nullptr, error) && Send(audio_, audioStream_, nullptr, error);
    int r = av_write_trailer(format_);
    if (ok && r < 0) ok = Fail(error, "the file's end", r);
    opened_ = false;
    Close();
    return ok;
  }

 private:
  VideoSettings settings_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVStream* videoStream_ = nullptr;
  AVStream* audioStream_ = nullptr;
  SwrContext* resample_ = nullptr;
  SwsContext* scale_ = nullptr;
  AVAudioFifo* fifo_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::int64_t frames_ = 0;
  // Counts every sound sample sent, padding included; it is the audio pts in units of
  // 1/sample_rate.
  std::int64_t samples_ = 0;
  bool opened_ = false;

  static bool Fail(std::string& error, const std::string& what, int code) {
    error = what + ": " + AvError(code);
    return false;
  }

  // Whole encoder frames of sound from the FIFO; at the end also the rest.
  bool Drain(bool last, std::string& error) {
    // A frame_size of 0 means the encoder takes frames of any size; 1024 samples is used per frame
    // then.
    const int size = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    // With size 1024 and 2500 samples waiting, a normal call sends two frames and leaves 452. With
    // last set it also sends a third frame holding those 452, padded to 1024 when the encoder
    // needs fixed frames.
    while (av_audio_fifo_size(fifo_) >= size || (last && av_audio_fifo_size(fifo_) > 0)) {
      const int n = std::min(size, av_audio_fifo_size(fifo_));
      AVFrame* frame = av_frame_alloc();
      frame->format = audio_->sample_fmt;
      frame->sample_rate = audio_->sample_rate;
      av_channel_layout_copy(&frame->ch_layout, &audio_->ch_layout);
      // A last short frame is padded with silence where the encoder wants whole frames.
      const bool fixed = audio_->frame_size > 0 && !(audio_->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
      frame->nb_samples = fixed ? size : n;
      bool ok = av_frame_get_buffer(frame, 0) >= 0;
      if (ok) {
        // The frame is silenced first, so any padding past the n samples read is silence.
        av_samples_set_silence(frame->data, 0, frame->nb_samples, audio_->ch_layout.nb_channels, audio_->sample_fmt);
        ok = av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame->data), n) == n;
      }
      frame->pts = samples_;
      // Advances by nb_samples, padding included, so the next frame's pts follows on without a
      // gap.
      samples_ += frame->nb_samples;
      ok = ok && Send(audio_, audioStream_, frame, error);
      av_frame_free(&frame);
      if (!ok) return false;
    }
    return true;
  }

  // A null frame flushes the encoder. Every packet ready is written. EAGAIN (more input needed)
  // and EOF (flush done) both end the loop as success.
  bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    int r = avcodec_send_frame(codec, frame);
    if (r < 0) return Fail(error, "encoding", r);
    while ((r = avcodec_receive_packet(codec, packet_)) >= 0) {
      // Packets come out in the codec's time base and are converted to the stream's, which the
      // muxer may have changed when writing the header.
      av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
      packet_->stream_index = stream->index;
      if ((r = av_interleaved_write_frame(format_, packet_)) < 0) return Fail(error, "writing", r);
    }
    return r == AVERROR(EAGAIN) || r == AVERROR_EOF ? true : Fail(error, "encoding", r);
  }

  // Can run twice, from Finish and then from the destructor: each pointer is nulled, either by the
  // free call or right after it.
  void Close() {
    // Only I/O opened by Start's avio_open is closed here.
    if (format_ && format_->pb && !(format_->oformat->flags & AVFMT_NOFILE)) avio_closep(&format_->pb);
    avformat_free_context(format_);
    format_ = nullptr;
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    swr_free(&resample_);
    sws_freeContext(scale_);
    scale_ = nullptr;
    if (fifo_) av_audio_fifo_free(fifo_);
    fifo_ = nullptr;
    av_frame_free(&picture_);
    av_packet_free(&packet_);
  }
};

}  // namespace

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const VideoSettings& settings, std::string& error) {
  // The libraries' own statistics are not for the player's terminal.
  av_log_set_level(AV_LOG_ERROR);
  for (const Form& form : kForms)
    if (EndsWith(settings.path, form.extension)) {
      auto encoder = std::make_unique<FfmpegEncoder>();
      if (!encoder->Start(settings, form, error)) return nullptr;
      return encoder;
    }
  // Reached when the path matches none of the three forms.
  error = "the file name must end in .mp4, .webm or .mkv";
  return nullptr;
}

}  // namespace platform
