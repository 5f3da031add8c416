// The web build's download: each file of the site raw and gzip-compressed as a
// server would send it (zlib level 9), and the whole first visit against the
// goal of 700 KB. The site is TAPFORT_WEB_SITE, else build/web/site (scripts/web),
// else build/web-test/site (scripts/test). The benchmarks time the compression;
// the sizes are their counters and the last line.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchReport.h"

namespace {

constexpr double GOAL_KB = 700.0;
// What a first visit downloads: the page, the game, the manifest, the worker, the icons.
const char* const SITE_FILES[] = {"index.html",   "tapfort.js",           "tapfort.wasm",
                                  "tapfort.data", "manifest.webmanifest", "sw.js",
                                  "icon-192.png", "icon-512.png"};

std::string SiteDir() {
  if (const char* dir = std::getenv("TAPFORT_WEB_SITE")) return dir;
  for (const char* preset : {"web", "web-test"}) {
    std::string dir = std::string(TAPFORT_SOURCE_DIR) + "/build/" + preset + "/site";
    if (std::filesystem::exists(dir + "/tapfort.wasm")) return dir;
  }
  return "";
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// gzip (not raw deflate): the bytes a server sends with Content-Encoding: gzip.
size_t GzipSize(const std::string& data) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
  std::vector<unsigned char> out(deflateBound(&z, data.size()) + 64);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  const size_t size = z.total_out;
  deflateEnd(&z);
  return rc == Z_STREAM_END ? size : 0;
}

struct SiteFile {
  std::string name;
  std::string data;
  size_t gzip = 0;
};
std::vector<SiteFile> files;

void BM_Gzip(benchmark::State& state, const SiteFile* file) {
  size_t size = 0;
  for (auto _ : state) benchmark::DoNotOptimize(size = GzipSize(file->data));
  state.counters["raw_KB"] = static_cast<double>(file->data.size()) / 1000.0;
  state.counters["gzip_KB"] = static_cast<double>(size) / 1000.0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file->data.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string site = SiteDir();
  if (site.empty()) {
    std::fprintf(stderr,
                 "no web build: run scripts/web or scripts/test first, or set TAPFORT_WEB_SITE\n");
    return 1;
  }
  for (const char* name : SITE_FILES) {
    const std::string path = site + "/" + name;
    if (!std::filesystem::exists(path)) {
      std::fprintf(stderr, "%s is missing from the site\n", path.c_str());
      return 1;
    }
    SiteFile f{name, Read(path)};
    f.gzip = GzipSize(f.data);
    files.push_back(std::move(f));
  }
  for (const SiteFile& f : files)
    if (f.name.rfind("tapfort.", 0) == 0)
      benchmark::RegisterBenchmark(("BM_Gzip/" + f.name).c_str(), BM_Gzip, &f)
          ->Unit(benchmark::kMillisecond);
  return BenchReport::RunAll(argc, argv, [&site](const BenchReport& report) {
    size_t raw = 0, gzip = 0;
    std::printf("site %s\n", site.c_str());
    for (const SiteFile& f : files) {
      std::printf("%-22s %9.1f KB raw %9.1f KB gzip\n", f.name.c_str(), f.data.size() / 1000.0,
                  f.gzip / 1000.0);
      raw += f.data.size();
      gzip += f.gzip;
    }
    const double kb = gzip / 1000.0;
    std::printf("first visit %.1f KB gzip (%.1f KB raw) of the %.0f KB goal: %.2f of it\n", kb,
                raw / 1000.0, GOAL_KB, kb / GOAL_KB);
    return report.failed ? 1 : 0;
  });
}
