// The WAV reader: any bytes give samples or a message naming the file and place.
#include "engine/audio/wav_decoder.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  (void)eng::WavDecoder::decode(data, size, "fuzz.wav");
  (void)eng::WavDecoder::oggLength(data, size, "fuzz.ogg");
  return 0;
}
