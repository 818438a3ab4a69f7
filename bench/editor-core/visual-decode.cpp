// The editor's decode of a visual JPEG (decodeVisualPicture: libjpeg-turbo straight into the picture's
// own memory, asked for whole at once) against a plain libjpeg-turbo decode of the same JPEG into RGBA
// rows of one malloc'd buffer, in the same run. Each iteration makes and frees its whole picture, as
// each start of the editor does.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "document/decoded-picture.hpp"
#include "painted-picture.hpp"
#include "plain-jpeg-decode.hpp"

namespace {

const std::string& pictureOfSide(int side) {
    static std::map<int, std::string> made;
    auto found = made.find(side);
    if (found == made.end()) found = made.emplace(side, zam::bench::paintedJpeg(side, side)).first;
    return found->second;
}

void BM_PlainLibjpegTurboDecode(benchmark::State& state) {
    const std::string& jpeg = pictureOfSide(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(zam::bench::plainRgbaDecode(jpeg));
}

void BM_EditorVisualDecode(benchmark::State& state) {
    const std::string& jpeg = pictureOfSide(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const zam::DecodedPicture picture = zam::decodeVisualPicture(jpeg);
        benchmark::DoNotOptimize(picture.pixels.get());
    }
}

// Side by side for each size, the baseline first; a few iterations, the pictures being big.
BENCHMARK(BM_PlainLibjpegTurboDecode)
    ->Arg(2048)
    ->Arg(8192)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_EditorVisualDecode)->Arg(2048)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
