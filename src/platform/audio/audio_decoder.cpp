/*
 * Turns a sound file or a block of memory into stereo 16-bit samples at 44.1 kHz. decodeFile reads
 * the file and passes the bytes to decodeMemory, which picks a decoder from the leading bytes, not
 * from the file's extension. WAV goes through a header check and then SDL, while Vorbis and MP3
 * are gathered piece by piece in a Decoded buffer. All three paths end in convert, where the rate
 * and channel count are changed.
 */
#include "platform/audio/audio_decoder.h"

#include <SDL.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace cl {
namespace {

// What any sound file of the game, or from the player's music folder, may be. Outside these
// bounds the resampler and the allocations grow without limit, so the file is refused.
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
constexpr int kMaxChannels = 8;
constexpr int kMaxMinutes = 10;
// Also keeps a file's size within the int that SDL's memory reader takes.
constexpr std::size_t kMaxFileBytes = std::size_t{128} << 20;

std::string tooLong() {
  return "the sound is longer than " + std::to_string(kMaxMinutes) + " minutes";
}

std::string tooBig() {
  return "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
}

// Later arithmetic divides by both values, so this has to pass first; it rules out zero for
// either.
bool checkLayout(long rate, int channels, std::string& error) {
  if (rate < kMinRate || rate > kMaxRate) {
    error = "a sample rate of " + std::to_string(rate) + " Hz is outside " +
            std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) + " Hz";
    return false;
  }
  if (channels < 1 || channels > kMaxChannels) {
    error = std::to_string(channels) + " channels (1 to " + std::to_string(kMaxChannels) +
            " are played)";
    return false;
  }
  return true;
}

std::size_t maxFrames(long rate) {
  // The cap in frames grows with the rate: at 44100 Hz it is 44100 * 60 * 10 = 26,460,000.
  return static_cast<std::size_t>(rate) * 60 * kMaxMinutes;
}

// Converts any SDL sample layout to stereo int16 at 44.1 kHz.
bool convert(const Uint8* data, std::size_t bytes, SDL_AudioFormat format, int channels, int rate,
             AudioPcm& out, std::string& error) {
  // Already in the output layout, so the bytes are copied unchanged. Clearing the lowest bit of
  // the sample count drops an unpaired last sample: 10 bytes hold 5 samples, and 4 are kept.
  if (format == AUDIO_S16SYS && channels == 2 && rate == AudioPcm::kSampleRate) {
    out.samples.resize(bytes / sizeof(std::int16_t) & ~std::size_t{1});
    std::memcpy(out.samples.data(), data, out.samples.size() * sizeof(std::int16_t));
    return true;
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate,
                                               AUDIO_S16SYS, 2, AudioPcm::kSampleRate);
  if (!stream) {
    error = std::string("cannot convert its samples: ") + SDL_GetError();
    return false;
  }
  // The resampler holds back the last few hundred frames even when flushed, so silence goes in
  // after the sound and the result is cut to the length the sound really has.
  const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  const std::size_t inFrames = frameBytes ? bytes / frameBytes : 0;
  // Adding 0.5 rounds to the nearest frame: 1000 frames at 22050 Hz become 2000.
  const std::size_t want =
      static_cast<std::size_t>(static_cast<double>(inFrames) * AudioPcm::kSampleRate / rate + 0.5);
  // Silence is 0 in signed formats but the midpoint 0x80 in unsigned 8-bit ones, where 0 would be
  // a loud step.
  std::vector<Uint8> pad(frameBytes * 4096, SDL_AUDIO_ISSIGNED(format) ? 0 : 0x80);
  // The int casts hold for a decoded stream at the limits: 192000 Hz * 600 s * 8 channels * 2
  // bytes is 1,843,200,000, below 2^31. The flush comes last because it marks the end of the
  // input.
  bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
            SDL_AudioStreamPut(stream, pad.data(), static_cast<int>(pad.size())) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    out.samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) /
                       sizeof(std::int16_t));
    int got =
        SDL_AudioStreamGet(stream, out.samples.data(), static_cast<int>(out.samples.size() * 2));
    ok = got >= 0;
    if (ok) {
      // A stereo int16 frame takes 4 bytes. The smaller count cuts off the added silence and still
      // holds if the resampler returned less than expected.
      std::size_t frames = std::min(static_cast<std::size_t>(got) / 4, want);
      out.samples.resize(frames * 2);
    }
  }
  if (!ok) error = std::string("cannot convert its samples: ") + SDL_GetError();
  SDL_FreeAudioStream(stream);
  return ok;
}

// ---- WAV ----------------------------------------------------------------------------------

std::uint32_t le32(const unsigned char* p) {
  // The top byte is widened to unsigned first, because a byte promoted to int and shifted by 24
  // can reach the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void putLe32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The 12-byte minimum is also what lets checkWav subtract 8 from the size and write at offset 4.
bool isWav(const unsigned char* c, std::size_t size) {
  return size >= 12 && std::memcmp(c, "RIFF", 4) == 0 && std::memcmp(c + 8, "WAVE", 4) == 0;
}

// Reads what a WAV file declares before SDL does, and refuses layouts outside the bounds and
// sounds longer than the cap. `bytes` is a copy SDL may read: a data chunk that claims more
// than the file holds (a recording cut short) is cut to what is there, so that SDL never
// allocates for bytes that do not exist.
bool checkWav(std::vector<unsigned char>& bytes, std::string& error) {
  const std::size_t size = bytes.size();
  unsigned char* d = bytes.data();
  putLe32(d + 4, static_cast<std::uint32_t>(std::min<std::size_t>(size - 8, UINT32_MAX)));
  std::optional<std::uint16_t> format;
  std::uint16_t channels = 0, blockAlign = 0, bits = 0, samplesPerBlock = 0;
  std::uint32_t rate = 0;
  // Each chunk is a 4-byte tag, a 4-byte length and a body. The condition guarantees a whole chunk
  // header, so size - body cannot wrap below zero.
  for (std::size_t at = 12; at + 8 <= size;) {
    std::uint32_t length = le32(d + at + 4);
    const std::size_t body = at + 8;
    const std::size_t present = std::min<std::size_t>(length, size - body);
    if (std::memcmp(d + at, "fmt ", 4) == 0) {
      if (present < 16) break;
      format = le16(d + body);
      channels = le16(d + body + 2);
      rate = le32(d + body + 4);
      blockAlign = le16(d + body + 12);
      bits = le16(d + body + 14);
      // An extensible header keeps the real encoding in the first two bytes of its sub-format, at
      // offset 24, so a file tagged 0xFFFE may turn out to be plain PCM (1).
      if (*format == 0xFFFE && present >= 26) format = le16(d + body + 24);  // extensible
      if (present >= 20) samplesPerBlock = le16(d + body + 18);
    } else if (std::memcmp(d + at, "data", 4) == 0) {
      // Data ahead of its format chunk cannot be measured, so that order ends in the error below.
      if (!format) break;
      if (!checkLayout(rate, channels, error)) return false;
      if (bits == 0 || bits > 64) {
        error = std::to_string(bits) + "-bit samples";
        return false;
      }
      // If the chunk claims 1,000,000 bytes and 400 remain, 400 is written back.
      putLe32(d + at + 4, static_cast<std::uint32_t>(present));
      std::size_t frames = 0;
      switch (*format) {
        case 1:
        case 3:
        case 6:
        case 7:  // PCM, float, A-law, mu-law
          // Bits round up to whole bytes, so 12-bit samples take 2. For 24-bit stereo, 6000 bytes
          // / (2 * 3) gives 1000 frames. Neither factor can be zero after the checks above.
          frames = present / (static_cast<std::size_t>(channels) * ((bits + 7) / 8));
          break;
        case 2:
        case 0x11: {  // MS and IMA ADPCM: blocks of 4-bit samples
          if (blockAlign == 0) {
            error = "an ADPCM block size of 0";
            return false;
          }
          // An upper estimate: two samples per byte, with the block header counted as sound. A
          // stereo block of 1024 bytes gives 2 * 1024 / 2 + 2 = 1026 frames unless the file
          // declares more. The + 1 below covers a partial last block.
          const std::size_t perBlock =
              std::max<std::size_t>(samplesPerBlock, 2 * std::size_t{blockAlign} / channels + 2);
          frames = (present / blockAlign + 1) * perBlock;
          break;
        }
        default:
          error = "WAV encoding " + std::to_string(*format) + " is not played";
          return false;
      }
      if (frames > maxFrames(rate)) {
        error = tooLong();
        return false;
      }
      return true;
    }
    if (length > size - body) break;
    // Chunk bodies are padded to an even length, so after a body of 5 bytes the next header starts
    // 6 bytes on.
    at = body + length + (length & 1);
  }
  error = "no sound data in the WAV file";
  return false;
}

// The bytes are taken by value because checkWav edits the header in place. They have to outlive
// rw, which reads them without copying.
bool decodeWav(std::vector<unsigned char> bytes, AudioPcm& out, std::string& error) {
  if (!checkWav(bytes, error)) return false;
  SDL_AudioSpec layout;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The argument 1 makes SDL close rw itself, on failure too, so no path here frees it.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &layout, &buffer, &length)) {
    error = std::string("cannot decode WAV: ") + SDL_GetError();
    return false;
  }
  // Checked again on the layout SDL reports, since those are the numbers convert works with.
  bool ok = checkLayout(layout.freq, layout.channels, error) &&
            convert(buffer, length, layout.format, layout.channels, layout.freq, out, error);
  SDL_FreeWAV(buffer);
  return ok;
}

// ---- Ogg Vorbis and MP3: decoded piece by piece, so that the cap holds while decoding ------

// Interleaved int16 at the file's own rate, gathered up to the cap.
struct Decoded {
  std::vector<std::int16_t> samples;
  // The rate and channels must be set before the first append, which divides by the channels.
  long rate = 0;
  int channels = 0;

  // False once the sound would run past the cap.
  bool append(const std::int16_t* data, std::size_t count) {
    // count covers the samples of all channels, so the sum is divided to compare frames. Testing
    // before the insert keeps the buffer within the cap.
    if ((samples.size() + count) / static_cast<std::size_t>(channels) > maxFrames(rate))
      return false;
    samples.insert(samples.end(), data, data + count);
    return true;
  }
  bool toPcm(AudioPcm& out, std::string& error) const {
    return convert(reinterpret_cast<const Uint8*>(samples.data()), samples.size() * 2, AUDIO_S16SYS,
                   channels, static_cast<int>(rate), out, error);
  }
};

// Lets libvorbisfile read memory as if it were a file. The data is borrowed, and at stays within
// size because the read clamps and the seek refuses.
struct MemoryReader {
  const unsigned char* data;
  std::size_t size;
  std::size_t at = 0;
};

// Follows fread: only whole items are copied, and the result counts items, not bytes, with 0 at
// the end.
std::size_t vorbisRead(void* out, std::size_t size, std::size_t count, void* source) {
  auto* r = static_cast<MemoryReader*>(source);
  std::size_t n = size == 0 ? 0 : std::min(count, (r->size - r->at) / size);
  std::memcpy(out, r->data + r->at, n * size);
  r->at += n * size;
  return n;
}
int vorbisSeek(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<MemoryReader*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                          : static_cast<ogg_int64_t>(r->size);
  ogg_int64_t to = base + offset;
  // An offset equal to size is allowed, because seeking to the end is how the library learns the
  // stream's length.
  if (to < 0 || to > static_cast<ogg_int64_t>(r->size)) return -1;
  r->at = static_cast<std::size_t>(to);
  return 0;
}
long vorbisTell(void* source) {
  return static_cast<long>(static_cast<MemoryReader*>(source)->at);
}

bool decodeVorbis(const unsigned char* data, std::size_t size, AudioPcm& out, std::string& error) {
  MemoryReader reader{data, size};
  OggVorbis_File file;
  // The order is read, seek, close, tell. Close is null because the memory belongs to the caller.
  ov_callbacks callbacks{vorbisRead, vorbisSeek, nullptr, vorbisTell};
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
    error = "cannot decode: not an Ogg Vorbis stream";
    return false;
  }
  Decoded sound;
  bool ok = false;
  if (vorbis_info* info = ov_info(&file, -1);
      info && checkLayout(info->rate, info->channels, error)) {
    sound.rate = info->rate;
    sound.channels = info->channels;
    ok = true;
    std::vector<std::int16_t> buffer(4096 * 2);
    for (;;) {
      int section = 0;
      // Asks for signed 16-bit samples in the host's byte order. The result is a byte count, hence
      // the division by 2 at the append.
      long got = ov_read(&file, reinterpret_cast<char*>(buffer.data()),
                         static_cast<int>(buffer.size() * 2), SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                         &section);
      if (got == 0) break;
      if (got == OV_HOLE) continue;  // a gap in the stream: play on after it
      // An Ogg file can chain streams with different layouts. The samples share one buffer with
      // one rate and channel count, so a change is refused.
      vorbis_info* now = ov_info(&file, section);
      if (got < 0 || !now || now->rate != sound.rate || now->channels != sound.channels) {
        error = got < 0 ? "cannot decode: the Ogg Vorbis stream is damaged"
                        : "cannot decode: the stream changes its layout midway";
        ok = false;
        break;
      }
      if (!sound.append(buffer.data(), static_cast<std::size_t>(got) / 2)) {
        error = tooLong();
        ok = false;
        break;
      }
    }
  }
  // Success and failure both pass here, while the reader that file refers to still exists.
  ov_clear(&file);
  return ok && sound.toPcm(out, error);
}

bool decodeMp3(const unsigned char* data, std::size_t size, AudioPcm& out, std::string& error) {
  int status = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &status);
  if (!mh) {
    error = std::string("cannot decode: ") + mpg123_plain_strerror(status);
    return false;
  }
  // 16-bit output at whatever rate and channel count the file has.
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Clears the accepted formats, so the loop below leaves signed 16-bit as the only encoding and
  // the output can be read as int16.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i)
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  Decoded sound;
  // The complete data is fed in one go, so a request for more input further down means the end.
  bool ok = mpg123_open_feed(mh) == MPG123_OK && mpg123_feed(mh, data, size) == MPG123_OK;
  std::vector<std::int16_t> buffer(4096 * 2);
  while (ok) {
    std::size_t got = 0;
    status =
        mpg123_read(mh, reinterpret_cast<unsigned char*>(buffer.data()), buffer.size() * 2, &got);
    // Announces a stream's layout, which append needs before it takes samples. The loop condition
    // ends the decoding if ok was cleared here.
    if (status == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(mh, &rate, &channels, &encoding);
      if (sound.channels != 0 && (rate != sound.rate || channels != sound.channels)) {
        error = "cannot decode: the stream changes its layout midway";
        ok = false;
      } else if (!checkLayout(rate, channels, error)) {
        ok = false;
      }
      sound.rate = rate;
      sound.channels = channels;
      continue;
    }
    // Runs before the other statuses are examined, since the last samples can arrive together with
    // one that ends the loop.
    if (got > 0 && sound.channels > 0 && !sound.append(buffer.data(), got / 2)) {
      error = tooLong();
      ok = false;
    }
    if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;  // all of it was fed
    if (status != MPG123_OK) {
      error = std::string("cannot decode: ") + mpg123_strerror(mh);
      ok = false;
    }
  }
  mpg123_delete(mh);
  // Sync bits are a weak sign of MP3, so data can get this far without holding a single frame.
  if (ok && sound.samples.empty()) {
    error = "cannot decode: no MP3 frames";
    ok = false;
  }
  return ok && sound.toPcm(out, error);
}

bool isOgg(const unsigned char* c, std::size_t size) {
  return size >= 4 && std::memcmp(c, "OggS", 4) == 0;
}

// An ID3 tag, or the sync bits of an MPEG audio frame.
bool isMp3(const unsigned char* c, std::size_t size) {
  if (size >= 3 && std::memcmp(c, "ID3", 3) == 0) return true;
  // The mask keeps the top three bits: 0xFB & 0xE0 is 0xE0. Together with the 0xFF, eleven set
  // bits in a row are required.
  return size >= 2 && c[0] == 0xFF && (c[1] & 0xE0) == 0xE0;
}

}  // namespace

void AudioDecoder::endWorkerThread() {
  SDL_TLSCleanup();
}

std::mutex& AudioDecoder::mixerMutex() {
  static std::mutex mutex;
  return mutex;
}

bool AudioDecoder::decodeMemory(const void* data, std::size_t size, AudioPcm& out,
                                std::string& error) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Comes before any byte is looked at, since an empty vector may pass a null pointer.
  if (size == 0) {
    error = "the file is empty";
    return false;
  }
  if (size > kMaxFileBytes) {
    error = tooBig();
    return false;
  }
  if (isWav(bytes, size))
    return decodeWav(std::vector<unsigned char>(bytes, bytes + size), out, error);
  if (isOgg(bytes, size)) return decodeVorbis(bytes, size, out, error);
  if (isMp3(bytes, size)) return decodeMp3(bytes, size, out, error);
  error = "cannot decode: not a WAV, Ogg Vorbis or MP3 file";
  return false;
}

bool AudioDecoder::decodeFile(const std::filesystem::path& file, AudioPcm& out,
                              std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (!in || ec) {
    error = file.string() + ": cannot read the file";
    return false;
  }
  std::string why;
  std::vector<char> bytes;
  // The size on disk is tested before reading, so an oversized file is not loaded; decodeMemory
  // then tests the bytes actually read.
  if (size > kMaxFileBytes) {
    why = tooBig();
  } else {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (decodeMemory(bytes.data(), bytes.size(), out, why)) {
      // Data may decode without an error and still hold no frame. That counts as a failure, so
      // success promises something to play.
      if (out.frames() > 0) return true;
      why = "no samples";
    }
  }
  error = file.string() + ": " + why;
  return false;
}

}  // namespace cl
