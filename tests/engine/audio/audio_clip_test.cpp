/*
 * Checks how sound clips come into being: decoded from WAV bytes, generated from JSON
 * descriptions, or loaded by file name through AudioClip and an AudioSource's clip field. The WAV
 * and Ogg inputs are built byte by byte in memory, so expected samples, lengths and byte positions
 * in messages can be worked out by hand. The file tests write such bytes or JSON under a temporary
 * asset root, which the fixture sets before each test and puts back after it. The last test loads
 * what is in the shipped audio folder.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_generator.h"
#include "engine/audio/wav_decoder.h"
#include "engine/core/reflect_json.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;
using Bytes = std::vector<uint8_t>;

// Low byte first, as WAV and Ogg store their numbers; bits above the lowest 16 are dropped.
void put16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
// Low half first: 44100 is 0xAC44 and becomes 44 AC 00 00.
void put32(Bytes& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }
// Copies exactly four characters and no terminator, so a shorter name needs padding, as in "fmt ".
void tag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

// A WAV file: format tag, channels, rate, bits, and the raw sample bytes.
Bytes wav(int format, int channels, uint32_t rate, int bits, const Bytes& data) {
  // The resulting layout fixes the positions in the expected errors: LIST at byte 12, 'fmt ' at 24
  // with its fields from 32, 'data' at 48 and the samples from 56. Adding or resizing a chunk here
  // moves those numbers.
  Bytes b;
  tag(b, "RIFF");
  put32(b, uint32_t(36 + data.size()));
  tag(b, "WAVE");
  tag(b, "LIST");  // a chunk the reader must step over (odd size, padded)
  // The size leaves out the padding byte: 12 + 8 + 3 is 23, and the reader must round up to 24 to
  // land on 'fmt '.
  put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  tag(b, "fmt ");
  put32(b, 16);
  put16(b, uint32_t(format));
  put16(b, uint32_t(channels));
  put32(b, rate);
  // Bytes per second: 16-bit stereo at 44100 has 4 bytes a frame, giving 176400. The next field is
  // that frame size.
  put32(b, rate * uint32_t(channels * bits / 8));
  put16(b, uint32_t(channels * bits / 8));
  put16(b, uint32_t(bits));
  tag(b, "data");
  put32(b, uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Result<DecodedPcm> decode(const Bytes& b) { return WavDecoder::decode(b.data(), b.size(), "audio/x.wav"); }

TEST(WavDecoderTest, ReadsEveryPcmLayoutAt44100) {
  {  // 16-bit stereo at 44100: samples kept as they are
    Bytes d;
    // Both ends of the 16-bit range are included, so any scaling or clipping on the way would
    // show.
    for (int16_t v : {int16_t(1000), int16_t(-1000), int16_t(32767), int16_t(-32768)}) put16(d, uint16_t(v));
    auto r = decode(wav(1, 2, 44100, 16, d));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->channels, 2);
    EXPECT_EQ(r->samples, (std::vector<int16_t>{1000, -1000, 32767, -32768}));
  }
  {  // 8-bit mono at 22050: unsigned samples, twice the frames after resampling
    auto r = decode(wav(1, 1, 22050, 8, Bytes{128, 255, 0, 128}));
    ASSERT_TRUE(r.ok()) << r.error();
    // Four source samples at 22050 become eight at 44100; even positions hold source samples and
    // odd ones lie between two of them.
    ASSERT_EQ(r->samples.size(), 8u);
    EXPECT_EQ(r->samples[0], 0);
    // 8-bit samples are centred on 128, so 255 becomes (255 - 128) * 256 = 32512, within the
    // tolerance.
    EXPECT_NEAR(r->samples[2], 32511, 2);
    EXPECT_NEAR(r->samples[1], 16256, 2);  // half-way between two source samples
  }
  {  // 32-bit float, 24-bit integer
    Bytes d(8);
    float f[2] = {0.5f, -2.f};  // out of range clamps
    std::memcpy(d.data(), f, 8);
    auto r = decode(wav(3, 1, 44100, 32, d));
    ASSERT_TRUE(r.ok()) << r.error();
    // 0.5 becomes half of 32768, and -2 is held at the lowest 16-bit value instead of wrapping
    // round.
    EXPECT_EQ(r->samples, (std::vector<int16_t>{16384, -32768}));
    // Low byte first this is 0x400000, half of the 24-bit range, so its top 16 bits are 0x4000, or
    // 16384.
    auto r24 = decode(wav(1, 1, 44100, 24, Bytes{0, 0, 0x40}));
    ASSERT_TRUE(r24.ok()) << r24.error();
    EXPECT_EQ(r24->samples, std::vector<int16_t>{16384});
  }
}

TEST(WavDecoderTest, BadFilesNameTheByte) {
  Bytes good = wav(1, 1, 44100, 16, Bytes{0, 0});
  // The 'fmt ' body runs from byte 32 to 48, so a cut at 40 leaves half of it. The error names
  // byte 24, where the chunk starts.
  Bytes cutFmt(good.begin(), good.begin() + 40);
  Bytes dataFirst;
  tag(dataFirst, "RIFF"), put32(dataFirst, 12), tag(dataFirst, "WAVE"), tag(dataFirst, "data"), put32(dataFirst, 0);
  Bytes hugeData = good;
  // The file is 58 bytes long, so this is byte 52, the low byte of the data size: it now claims
  // 255 bytes where 2 follow.
  hugeData[good.size() - 6] = 0xFF;  // data size far past the end: read what is there
  struct Case {
    Bytes bytes;
    const char* error;
  };
  // A bad field is reported at its own byte: format at 32, channels at 34, bits at 46. The length
  // is reported at the 'data' chunk, byte 48, and counts frames, not samples: 4 * 700000 bytes of
  // 16-bit stereo are 700000 frames, or 700 s at 1000 Hz.
  const Case cases[] = {
      {Bytes{'R', 'I', 'F', 'F'}, "audio/x.wav: not a RIFF WAVE file"},
      {cutFmt, "audio/x.wav: byte 24: the 'fmt ' chunk is cut short"},
      {wav(2, 1, 44100, 4, Bytes{0}), "audio/x.wav: byte 32: sample format 2 is not supported (PCM or float expected)"},
      {wav(1, 3, 44100, 16, Bytes{0}), "audio/x.wav: byte 34: 3 channels (mono or stereo expected)"},
      {wav(1, 1, 44100, 12, Bytes{0}), "audio/x.wav: byte 46: 12 bits per sample is not supported"},
      {dataFirst, "audio/x.wav: byte 12: the 'data' chunk comes before the 'fmt ' chunk"},
      // Small files at a slow rate would decode to hundreds of MB: the length is bounded first.
      {wav(1, 1, 1000, 8, Bytes(601000, 128)), "audio/x.wav: byte 48: the sound lasts 601 s; sounds are at most 600 s"},
      {wav(1, 2, 1000, 16, Bytes(4 * 700000, 0)),
       "audio/x.wav: byte 48: the sound lasts 700 s; sounds are at most 600 s"},
  };
  for (const Case& c : cases) {
    auto r = decode(c.bytes);
    ASSERT_FALSE(r.ok()) << c.error;
    EXPECT_EQ(r.error(), c.error);
  }
  auto r = decode(hugeData);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->samples.size(), 1u);
}

TEST(WavDecoderTest, OggLengthFromHeaderAndLastPage) {
  Bytes b;
  // Appends one page holding a single packet. The packet length goes into one byte, and 255 there
  // would mean that the packet continues, so packets must stay below 255 bytes.
  auto page = [&](uint64_t granule, const Bytes& packet) {
    tag(b, "OggS");
    b.push_back(0), b.push_back(0);
    // The position is 64 bits wide, low half first.
    put32(b, uint32_t(granule)), put32(b, uint32_t(granule >> 32));
    for (int i = 0; i < 12; ++i) b.push_back(0);  // serial, sequence, checksum
    b.push_back(1);
    b.push_back(uint8_t(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
  };
  // The Vorbis identification header: packet type 1, the name, a four-byte version and 2 channels.
  // The sample rate follows, and the zeros after it bring the header to its full 30 bytes.
  Bytes id{1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
  put32(id, 22050);
  for (int i = 0; i < 14; ++i) id.push_back(0);
  page(0, id);
  // The last page's position is the total number of frames: 33075 / 22050 = 1.5 s. The packet
  // itself is filler, so the length has to come without decoding any audio.
  page(33075, Bytes(20, 7));
  auto r = WavDecoder::oggLength(b.data(), b.size(), "audio/m.ogg");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_FLOAT_EQ(r.value(), 1.5f);
  Bytes junk(100, 1);
  EXPECT_EQ(WavDecoder::oggLength(junk.data(), junk.size(), "audio/m.ogg").error(), "audio/m.ogg: not an Ogg file");
}

// The path only labels the errors; the description is the text passed in.
Result<std::shared_ptr<AudioClip>> gen(const std::string& text) {
  return ClipGenerator::generate(Json::parse(text), "audio/gen.json");
}

TEST(ClipGeneratorTest, ToneHasItsLengthPitchAndEnvelope) {
  auto r = gen(R"({"generate": "tone", "frequency": 441, "seconds": 0.5, "volume": 0.5,
                   "attack": 0.01, "release": 0.1})");
  ASSERT_TRUE(r.ok()) << r.error();
  const AudioClip& c = *r.value();
  EXPECT_EQ(c.frames(), 22050u);
  EXPECT_FLOAT_EQ(c.length(), 0.5f);
  int crossings = 0, peak = 0;
  for (size_t i = 1; i < c.samples.size(); ++i) {
    // Zero counts as positive, so a sample that lands exactly on zero does not add a crossing of
    // its own.
    crossings += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
    peak = std::max(peak, std::abs(int(c.samples[i])));
  }
  EXPECT_NEAR(crossings, 441, 3);  // two per cycle, 220.5 cycles
  // Volume 0.5 is half of full scale, about 16384.
  EXPECT_NEAR(peak, 16384, 200);
  EXPECT_EQ(c.samples[0], 0);
  // The release fades the end to silence.
  int tail = 0;
  // The release covers 0.1 s, or 4410 frames. A straight fade leaves at most 100 / 4410 of the
  // peak in the last 100 samples, about 372, just under the limit of 400.
  for (size_t i = c.samples.size() - 100; i < c.samples.size(); ++i) tail = std::max(tail, std::abs(int(c.samples[i])));
  EXPECT_LT(tail, 400);
}

TEST(ClipGeneratorTest, NoiseSweepAndMix) {
  auto a = gen(R"({"generate": "noise", "seconds": 0.2, "seed": 3, "lowpass": 500, "channels": 2})");
  auto b = gen(R"({"generate": "noise", "seconds": 0.2, "seed": 3, "lowpass": 500, "channels": 2})");
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_EQ(a.value()->samples, b.value()->samples);  // the same burst every run
  EXPECT_EQ(a.value()->channels, 2);
  auto sweep =
      gen(R"({"generate": "sweep", "frequency": 100, "endFrequency": 1000, "seconds": 1, "attack": 0, "release": 0})");
  ASSERT_TRUE(sweep.ok()) << sweep.error();
  // Counts sign changes between neighbours inside the window, a measure of pitch that does not
  // depend on loudness.
  auto crossingsIn = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (sweep.value()->samples[i - 1] < 0) != (sweep.value()->samples[i] < 0);
    return n;
  };
  // Compares the last and first 0.1 s. With an even rise the pitch averages 955 Hz and 145 Hz
  // there, about 191 crossings against 29, which is more than five times as many.
  EXPECT_GT(crossingsIn(39690, 44100), 5 * crossingsIn(0, 4410));  // rises across the clip
  // The mix lasts until its latest voice ends: the noise starts at 0.3 s and runs for 0.1 s,
  // outlasting the 0.2 s tone.
  auto mix = gen(R"({"generate": "mix", "mix": [{"generate": "tone", "seconds": 0.2},
                                               {"generate": "noise", "seconds": 0.1, "delay": 0.3}]})");
  ASSERT_TRUE(mix.ok()) << mix.error();
  EXPECT_FLOAT_EQ(mix.value()->length(), 0.4f);
}

TEST(ClipGeneratorTest, BadDescriptionsNameThePlace) {
  struct Case {
    const char* json;
    const char* error;
  };
  // A mistake inside a mix is placed by the voice's index, as in /mix/0/waveform. A wrong type and
  // a value out of range give different messages.
  const Case cases[] = {
      {R"({"frequency": 440})", "audio/gen.json: /generate: missing (tone, noise, sweep or silence)"},
      {R"({"generate": "chirp"})",
       "audio/gen.json: /generate: expected one of tone, noise, sweep, silence, mix, found \"chirp\""},
      {R"({"generate": "tone", "seconds": 0})", "audio/gen.json: /seconds: expected a value from 0.001 to 60, found 0"},
      {R"({"generate": "tone", "volume": "loud"})", "audio/gen.json: /volume: expected a number, found a string"},
      {R"({"generate": "tone", "pitch": 2})", "audio/gen.json: /pitch: unknown key 'pitch'"},
      {R"({"generate": "tone", "channels": 3})", "audio/gen.json: /channels: expected a value from 1 to 2, found 3"},
      {R"({"generate": "mix", "mix": [{"generate": "tone", "waveform": "pulse"}]})",
       "audio/gen.json: /mix/0/waveform: expected one of sine, square, triangle, saw, found \"pulse\""},
      {R"({"generate": "mix"})", "audio/gen.json: /mix: a mix needs a list of voices"},
  };
  for (const Case& c : cases) {
    auto r = gen(c.json);
    ASSERT_FALSE(r.ok()) << c.json;
    EXPECT_EQ(r.error(), c.error);
  }
}

struct ClipFiles : eng::test::World {
  eng::test::TempDir tmp{"robodig-audio"};
  std::string dir = tmp.string();
  void SetUp() override {
    std::filesystem::create_directories(dir + "/audio");
    AssetLoaders::setRoot(dir);
  }
  // The root is shared with later tests, so it must not be left on the temporary folder.
  void TearDown() override { AssetLoaders::setRoot(ROBODIG_SOURCE_ASSETS); }
  void write(const std::string& name, const Bytes& b) {
    // Binary mode keeps the bytes as given; text mode may change line ends on some platforms.
    std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
  }
  void write(const std::string& name, const std::string& t) { write(name, Bytes(t.begin(), t.end())); }
};

TEST_F(ClipFiles, AssetFieldsLoadEveryKindOfClip) {
  write("audio/beep.json", R"({"generate": "tone", "seconds": 0.25})");
  // 88200 bytes at 2 bytes a sample are 44100 samples.
  Bytes pcm(88200, 0);  // one second of 16-bit mono
  write("audio/step.wav", wav(1, 1, 44100, 16, pcm));
  write("audio/bad.json", R"({"generate": )");
  // The extension alone decides the error expected for this file.
  write("audio/x.mp3", "ID3");
  auto& go = make("Speaker");
  auto* src = go.addComponent<AudioSource>();
  ReadContext ctx;
  Status s = readFields(*Registry::find("AudioSource"), src,
                        Json::parse(R"({"clip": "audio/step.wav", "loop": true, "volume": 0.4, "playOnAwake": false})"),
                        ctx, "/objects/0/components/1");
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_FLOAT_EQ(src->clip->length(), 1.f);
  EXPECT_TRUE(src->loop);
  auto beep = AudioClip::load("audio/beep.json");
  ASSERT_TRUE(beep.ok()) << beep.error();
  EXPECT_FLOAT_EQ(beep.value()->length(), 0.25f);
  // The text is 13 characters long with its trailing space, so the missing value is reported at
  // column 14.
  EXPECT_EQ(AudioClip::load("audio/bad.json").error(),
            "audio/bad.json: line 1, column 14: unexpected end of the text; expected a value");
  write("audio/huge.json", R"({"generate": "tone", "seconds": 1e400})");
  EXPECT_EQ(AudioClip::load("audio/huge.json").error(), "audio/huge.json: line 1, column 33: number out of range");
  EXPECT_EQ(AudioClip::load("audio/x.mp3").error(),
            "audio/x.mp3: unknown sound format (a .wav, .ogg or .json file is expected)");
  EXPECT_EQ(AudioClip::load("audio/none.wav").error(), "audio/none.wav: cannot open the sound file");
  // The same broken file loaded through a field keeps its own message, with the field's place in
  // the scene put in front.
  Status bad = readFields(*Registry::find("AudioSource"), src, Json::parse(R"({"clip": "audio/bad.json"})"), ctx,
                          "/objects/0/components/1");
  EXPECT_EQ(
      bad.error(),
      "/objects/0/components/1/clip: audio/bad.json: line 1, column 14: unexpected end of the text; expected a value");
}

TEST(ShippedClips, EveryGeneratedClipLoads) {
  AssetLoaders::setRoot(ROBODIG_SOURCE_ASSETS);
  for (auto& e : std::filesystem::directory_iterator(std::string(ROBODIG_SOURCE_ASSETS) + "/audio")) {
    // Nothing is filtered by extension, so any entry in this folder that is not a loadable clip
    // fails the test. EXPECT rather than ASSERT lets the loop go on and report every bad one.
    auto r = AudioClip::load("audio/" + e.path().filename().string());
    EXPECT_TRUE(r.ok()) << r.error();
    // The length can only be asked of a clip that loaded.
    if (r.ok()) {
      EXPECT_GT(r.value()->length(), 0.f) << e.path();
    }
  }
}

}  // namespace
