// Unpacking speed and packed size against zlib level 6: on the game's generated data
// folder (mostly pictures and sounds that do not compress, so unpacking is mostly a
// copy), and on a real text corpus (the system's licence texts and the project's own
// sources), file by file, in the same run, every output checked byte for byte.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/goal.h"
#include "kit/file/archive.h"
#include "kit/file/unpack.h"
#include "tools/pet/pack_block.h"
#include "tools/pet/writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The static's initialiser reads the folder on the first call only; later calls return the same
// list. Each benchmark's opening check makes that first call, so disk time stays out of the timed
// loops.
const std::vector<Bytes>& data_files() {
    static std::vector<Bytes> files = [] {
        std::vector<Bytes> out;
        std::error_code ec;
        // With an error code passed in, a missing folder gives an end iterator instead of an
        // exception. The list then stays empty, which the benchmarks report as a skip.
        for (const auto& e :
             std::filesystem::directory_iterator(std::filesystem::path(KORVANE_BUILD_DIR) / "data", ec)) {
            if (!e.is_regular_file() || e.file_size() == 0) continue;
            std::ifstream f(e.path(), std::ios::binary);
            out.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
        return out;
    }();
    return files;
}

// Block i is the packed form of data_files()[i]. Packing happens once, on the first call, which
// BM_UnpackGeneratedData makes before its timed loop.
const std::vector<Bytes>& packed_files() {
    static std::vector<Bytes> blocks = [] {
        std::vector<Bytes> out;
        for (const Bytes& f : data_files()) out.push_back(pet::pack_block(f));
        return out;
    }();
    return blocks;
}

// Every file's packed block unpacked, whether or not packing shrank it.
void BM_UnpackGeneratedData(benchmark::State& state) {
    if (data_files().empty()) return state.SkipWithError("no generated data: build korvane_data first");
    const auto& blocks = packed_files();
    int64_t bytes = 0;
    std::vector<Bytes> outs(blocks.size());
    for (auto _ : state) {
        for (size_t i = 0; i < blocks.size(); ++i) {
            kit::unpack_block(blocks[i].data(), blocks[i].size(), outs[i]);
            // The rate counts unpacked bytes, summed over the iterations, because
            // SetBytesProcessed sets the total against the time of the whole run: 3 MB of files
            // over 10 iterations counts as 30 MB.
            bytes += static_cast<int64_t>(outs[i].size());
        }
        // Makes the compiler treat the output buffers as read, so the writes into them cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_UnpackGeneratedData)->Unit(benchmark::kMillisecond);

// Whole files read from a scrambled archive in memory: descrambling included.
void BM_ReadArchiveEntries(benchmark::State& state) {
    if (data_files().empty()) return state.SkipWithError("no generated data: build korvane_data first");
    pet::Node root;
    root.directory = true;
    for (size_t i = 0; i < data_files().size(); ++i) {
        pet::Node n;
        // Names come from the index (f0, f1 and so on), so they are unique among the root's
        // children.
        n.name = "f" + std::to_string(i);
        n.data = data_files()[i];
        root.children.push_back(std::move(n));
    }
    pet::WriteOptions o;
    // One derived key serves both the writer and the reader; the archive has to be opened with the
    // key it was written with.
    o.key = kit::derive_archive_key("KORVANE");
    auto a = kit::Archive::open(kit::memory_source(pet::write_archive(root, o)), o.key);
    std::vector<kit::ArchiveEntry> entries;
    // The entries are copied out before timing starts, so the loop measures read_entry alone and
    // not the walk through the directory.
    a->walk([&](const std::string&, const kit::ArchiveEntry& e) { entries.push_back(e); });
    int64_t bytes = 0;
    Bytes out;
    for (auto _ : state) {
        for (const auto& e : entries) {
            a->read_entry(e, out);
            bytes += static_cast<int64_t>(out.size());
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadArchiveEntries)->Unit(benchmark::kMillisecond);

// The archive's data area (a file stays stored when packing would not shrink it)
// against zlib level 6 per file; the counter ratio is ours / zlib's.
void BM_PackAgainstGzip6(benchmark::State& state) {
    if (data_files().empty()) return state.SkipWithError("no generated data: build korvane_data first");
    double ours = 0;
    double zlib = 0;
    double original = 0;
    for (auto _ : state) {
        // Starting again from zero in each iteration makes the totals describe one pass over the
        // files, however many iterations run.
        ours = zlib = original = 0;
        for (const Bytes& f : data_files()) {
            Bytes block = pet::pack_block(f);
            // A block larger than its file counts at the file's own size, since the file would
            // then be stored as it is: a 1000-byte file with a 1010-byte block adds 1000.
            ours += static_cast<double>(std::min(block.size(), f.size()));
            // compress2 uses len both ways: it goes in as the room in z and comes back as the
            // compressed size. compressBound gives the worst case, so even data that does not
            // compress fits.
            uLongf len = compressBound(static_cast<uLong>(f.size()));
            Bytes z(len);
            compress2(z.data(), &len, f.data(), static_cast<uLong>(f.size()), 6);
            zlib += static_cast<double>(len);
            original += static_cast<double>(f.size());
        }
    }
    state.counters["original"] = original;
    state.counters["pet"] = ours;
    state.counters["gzip6"] = zlib;
    // Below 1 means our total is the smaller one.
    state.counters["ratio"] = ours / zlib;
}
// The counters hold the sizes of a single pass, so one iteration fills them.
BENCHMARK(BM_PackAgainstGzip6)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same comparison on text-like data, where a back-reference packer can show
// what it does: the data files are mostly already compressed (PNG, MP3).
void BM_PackTextAgainstGzip6(benchmark::State& state) {
    Bytes text;
    // Whole lines are added until the text reaches a million bytes, so it may end slightly above
    // that.
    for (int i = 0; text.size() < 1000000; ++i) {
        // Each line follows from i alone, so the text is the same in every run. For i = 10 it
        // reads "frame 10: reel 1 stops at cell 7, credit 1130". The cell is 0, 7 or 14 in step
        // with the reel, and the credit repeats after 977 lines, which leaves plenty for
        // back-references.
        std::string line = "frame " + std::to_string(i) + ": reel " + std::to_string(i % 3) + " stops at cell " +
                           std::to_string((i * 7) % 21) + ", credit " + std::to_string(1000 + (i * 13) % 977) + "\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    double ours = 0;
    double zlib = 0;
    for (auto _ : state) {
        // The block counts at its full size here, without the cap at the original size that
        // BM_PackAgainstGzip6 applies.
        ours = static_cast<double>(pet::pack_block(text).size());
        uLongf len = compressBound(static_cast<uLong>(text.size()));
        Bytes z(len);
        compress2(z.data(), &len, text.data(), static_cast<uLong>(text.size()), 6);
        zlib = static_cast<double>(len);
    }
    state.counters["original"] = static_cast<double>(text.size());
    state.counters["pet"] = ours;
    state.counters["gzip6"] = zlib;
    state.counters["ratio"] = ours / zlib;
}
BENCHMARK(BM_PackTextAgainstGzip6)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- a real text corpus, file by file ----

const std::vector<Bytes>& text_corpus() {
    static std::vector<Bytes> files = [] {
        std::vector<Bytes> out;
        // A folder that cannot be opened adds nothing, and an error while advancing ends that tree
        // but keeps the files already read. A missing licence folder therefore still leaves the
        // sources as a corpus.
        auto add_tree = [&](const std::filesystem::path& dir, bool sources_only) {
            std::error_code ec;
            for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                const auto& p = it->path();
                // A link to a file passes this test too, so a text reachable under several names
                // is taken once for each name.
                if (!it->is_regular_file() || it->file_size() == 0) continue;
                // The filter applies to the source folders only; licence texts are taken whatever
                // their extension.
                if (sources_only && p.extension() != ".cpp" && p.extension() != ".h") continue;
                std::ifstream f(p, std::ios::binary);
                out.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
            }
        };
        add_tree("/usr/share/common-licenses", false);
        for (const char* d : {"kit", "rules", "present", "menu", "shell", "tools", "tests", "bench"})
            add_tree(std::filesystem::path(KORVANE_SOURCE_DIR) / d, true);
        return out;
    }();
    return files;
}

int64_t total_size(const std::vector<Bytes>& files) {
    int64_t n = 0;
    for (const Bytes& f : files) n += static_cast<int64_t>(f.size());
    return n;
}

// The buffer starts at the worst-case size and is cut to the length compress2 reports, so size()
// of the result is the true packed size. The unpacking calls and total_size rely on that.
Bytes zlib_pack(const Bytes& f) {
    uLongf len = compressBound(static_cast<uLong>(f.size()));
    Bytes z(len);
    compress2(z.data(), &len, f.data(), static_cast<uLong>(f.size()), 6);
    z.resize(len);
    return z;
}

// Sizes, and packing and unpacking speed against zlib level 6 (ratio: our time over
// zlib's, measured alternately in one run).
void BM_TextCorpusAgainstZlib6(benchmark::State& state) {
    const auto& files = text_corpus();
    if (files.empty()) return state.SkipWithError("no text corpus found");
    std::vector<Bytes> ours, zlib;
    // Both packers run on each file in turn, so ours[i], zlib[i] and files[i] always belong
    // together.
    for (const Bytes& f : files) ours.push_back(pet::pack_block(f)), zlib.push_back(zlib_pack(f));
    // Every file must come back whole from both.
    std::vector<Bytes> back(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        Bytes z(files[i].size());
        // The buffer has exactly the original size, so a stream that unpacks to more fails in
        // uncompress, and one that unpacks to less is caught by comparing len.
        uLongf len = static_cast<uLongf>(z.size());
        bool ok = kit::unpack_block(ours[i].data(), ours[i].size(), back[i]) && back[i] == files[i] &&
                  uncompress(z.data(), &len, zlib[i].data(), static_cast<uLong>(zlib[i].size())) == Z_OK &&
                  len == files[i].size() && z == files[i];
        // One mismatch ends the benchmark before anything is timed, so no speed is reported for
        // output that differs from its file.
        if (!ok) return state.SkipWithError("a file did not come back byte for byte");
    }
    for (auto _ : state) {
        // The first job is ours and fills a_ns; the second is zlib's and fills b_ns. Swapping them
        // would swap the counters below.
        bench::Comparison pack = bench::compare(
            [&] {
                for (const Bytes& f : files) benchmark::DoNotOptimize(pet::pack_block(f));
            },
            [&] {
                // Allocating and trimming the buffer in zlib_pack is part of zlib's time.
                for (const Bytes& f : files) benchmark::DoNotOptimize(zlib_pack(f));
            },
            5);
        Bytes z;
        bench::Comparison unpack = bench::compare(
            [&] {
                // Writes into the buffers the check above has already filled once.
                for (size_t i = 0; i < files.size(); ++i) kit::unpack_block(ours[i].data(), ours[i].size(), back[i]);
            },
            [&] {
                for (size_t i = 0; i < files.size(); ++i) {
                    // A zlib stream does not record its unpacked size, so the buffer is sized from
                    // the original file. The resize falls within zlib's time.
                    z.resize(files[i].size());
                    uLongf len = static_cast<uLongf>(z.size());
                    uncompress(z.data(), &len, zlib[i].data(), static_cast<uLong>(zlib[i].size()));
                }
            });
        // Megabytes here are millions of bytes, and the times are nanoseconds for the whole
        // corpus: 5 MB in 50,000,000 ns is 5 / 0.05 = 100 MB/s.
        const double mb = static_cast<double>(total_size(files)) / 1e6;
        state.counters["pack_MBps"] = mb / (pack.a_ns / 1e9);
        state.counters["zlib6_pack_MBps"] = mb / (pack.b_ns / 1e9);
        state.counters["pack_time_ratio"] = pack.ratio;
        state.counters["unpack_MBps"] = mb / (unpack.a_ns / 1e9);
        state.counters["zlib_unpack_MBps"] = mb / (unpack.b_ns / 1e9);
        state.counters["unpack_time_ratio"] = unpack.ratio;
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["original"] = static_cast<double>(total_size(files));
    state.counters["pet"] = static_cast<double>(total_size(ours));
    state.counters["gzip6"] = static_cast<double>(total_size(zlib));
    // Sums over the whole corpus are divided, so large files weigh more than small ones. Our
    // blocks count in full even where they exceed the file.
    state.counters["size_ratio"] = static_cast<double>(total_size(ours)) / static_cast<double>(total_size(zlib));
}
BENCHMARK(BM_TextCorpusAgainstZlib6)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
