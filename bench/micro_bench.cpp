// Micro-benchmarks: the frame-marker search against memchr and memmem over
// the same bytes, and single preview steps of a long GIF.
//
// PELLIMO_BENCH_GIF names the GIF whose first, middle and last frames the
// preview steps show (tools/bench.sh passes its 1000-frame input); without it
// those benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "Application.h"
#include "ByteRules.h"
#include "FileServices.h"
#include "Gif.h"
#if __has_include("Module1.h")
#include "Module1.h"
#endif
#include "Shell.h"

namespace {

constexpr std::size_t kBufferBytes = 10 << 20;
constexpr char kAbsentByte = '\xFF';

// Bytes that look like LZW-compressed image data: uniform, save that one
// value never occurs, so that memchr for it reads the whole buffer. A frame
// marker stands every 10 kB, as in a GIF of small frames.
const std::string& ImageLikeBytes() {
  static const std::string bytes = [] {
    std::string data(kBufferBytes, '\0');
    std::mt19937 random(12345);
    for (char& byte : data) byte = static_cast<char>(random() % 255);
    for (std::size_t at = 5000; at + 3 < data.size(); at += 10000) data.replace(at, 3, frames::kFrameMarker);
    return data;
  }();
  return bytes;
}

void MarkerSearch(benchmark::State& state) {
  const std::string_view bytes = ImageLikeBytes();
  for (auto _ : state) {
    std::size_t found = 0;
    for (std::size_t m = frames::FindMarkerPlain(bytes, 0); m != frames::kNotFound;
         m = frames::FindMarkerPlain(bytes, m + frames::kFrameMarker.size())) {
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(MarkerSearch)->Unit(benchmark::kMicrosecond);

// The memory-bandwidth floor: one memchr pass over every byte.
void MemchrFloor(benchmark::State& state) {
  const std::string& bytes = ImageLikeBytes();
  for (auto _ : state) {
    const void* hit = std::memchr(bytes.data(), kAbsentByte, bytes.size());
    benchmark::DoNotOptimize(hit);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(MemchrFloor)->Unit(benchmark::kMicrosecond);

void MemmemSearch(benchmark::State& state) {
  const std::string& bytes = ImageLikeBytes();
  const char* end = bytes.data() + bytes.size();
  for (auto _ : state) {
    std::size_t found = 0;
    for (const char* p = bytes.data();;) {
      const void* hit = memmem(p, static_cast<std::size_t>(end - p), frames::kFrameMarker.data(), frames::kFrameMarker.size());
      if (hit == nullptr) break;
      ++found;
      p = static_cast<const char*>(hit) + frames::kFrameMarker.size();
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(MemmemSearch)->Unit(benchmark::kMicrosecond);

const char* BenchGif() {
  const char* path = std::getenv("PELLIMO_BENCH_GIF");
  return path != nullptr && *path != '\0' ? path : nullptr;
}

// The whole frame-start search of a real file, which follows the block structure.
void FrameMarkersOfFile(benchmark::State& state) {
  if (BenchGif() == nullptr) {
    state.SkipWithError("PELLIMO_BENCH_GIF is not set");
    return;
  }
  const std::string bytes = platform::ReadWholeFile(BenchGif());
  for (auto _ : state) benchmark::DoNotOptimize(frames::FindFrameMarkers(bytes).size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(FrameMarkersOfFile)->Unit(benchmark::kMicrosecond);

// The window, built once and destroyed before the application object.
std::unique_ptr<Gif> g_window;

Gif& Window() {
  if (!g_window) g_window = std::make_unique<Gif>();
  return *g_window;
}

// The window with BenchGif() chosen, as pellimo-export chooses its file.
Gif& WindowWithBenchGif() {
  Gif& window = Window();
  const QFileInfo gif(QString::fromLocal8Bit(BenchGif()));
  if (window.Fi != gif.absoluteFilePath().toStdString()) {
    window.dirSource->SetPath(gif.absolutePath().toStdString());
    window.filSource->SetPath(window.dirSource->Path());
    if (!window.filSource->SelectQuietly(gif.fileName().toStdString())) std::abort();
    window.PATTMP = window.dirSource->Path();
    window.Fi = gif.absoluteFilePath().toStdString();
    window.show();
  }
  return window;
}

int FrameCount(const std::string& path) { return frames::PlanCuts(platform::ReadWholeFile(path)).frameCount; }

#if __has_include("Module1.h")
// The window's outline taken from its skin, as at start-up.
void SkinRegionScan(benchmark::State& state) {
  Gif& window = Window();
  for (auto _ : state) {
    const platform::win32::RegionHandle region = RegionFromPicture(*window.Picture1);
    benchmark::DoNotOptimize(region);
    platform::win32::DeleteObject(region);
  }
  const platform::Canvas& skin = window.Picture1->GetCanvas();
  state.SetLabel(std::to_string(skin.Width() * skin.Height()) + " pixels");
}
BENCHMARK(SkinRegionScan)->Unit(benchmark::kMicrosecond);
#endif

// One step of the animation, the pause aside: the preview walk to the frame
// and the event turn that paints it.
void PreviewStep(benchmark::State& state, int which) {
  if (BenchGif() == nullptr) {
    state.SkipWithError("PELLIMO_BENCH_GIF is not set");
    return;
  }
  Gif& window = WindowWithBenchGif();
  const int count = FrameCount(window.Fi);
  const int frame = which == 0 ? 0 : which == 1 ? count / 2 : count - 1;
  for (auto _ : state) {
    window.PreviewFrame = frame - 1;  // the step shows the frame after PreviewFrame
    window.btnSuiv_Click();
    platform::DoEvents();
  }
}
BENCHMARK_CAPTURE(PreviewStep, first, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PreviewStep, middle, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PreviewStep, last, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  platform::SetShellRequestHook([](const platform::ShellRequest&) {});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_window.reset();
  return 0;
}
