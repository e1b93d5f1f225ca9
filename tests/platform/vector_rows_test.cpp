// Every vector way of every pixel row path against the portable way, over random pixels: rows
// of each width around a vector step, starting off every vector boundary or ending where a
// protected page begins (a step that reads or writes one pixel too many faults), in place and
// into another row where a path may do either. A way this processor lacks is reported as
// skipped, and the ways found must be the ones the processor reports.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>
#include "platform/video/d3d9_raster_ops.h"
#include "platform/video/d3d9_raster_rows.h"
#include "platform/video/field_lookup16.h"
#include "platform/video/pixel_rows.h"
#include "platform/video/pull_row32.h"
#include "tests/support/vector_ways.h"

namespace vector_rows_test {

using plat::eVectorWay;
using u64 = std::uint64_t;

// Whole pages followed by a protected one.
class cGuardedPages {
public:
    explicit cGuardedPages(std::size_t bytes)
        : m_nPage(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))), m_nBytes((bytes + m_nPage - 1) / m_nPage * m_nPage)
    {
        void* p = mmap(nullptr, m_nBytes + m_nPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        m_lpBase = static_cast<BYTE*>(p);
        m_bGuarded = mprotect(m_lpBase + m_nBytes, m_nPage, PROT_NONE) == 0;
    }
    ~cGuardedPages()
    {
        if (m_lpBase) munmap(m_lpBase, m_nBytes + m_nPage);
    }
    cGuardedPages(const cGuardedPages&) = delete;
    cGuardedPages& operator=(const cGuardedPages&) = delete;

    bool Ready() const { return m_lpBase && m_bGuarded; }
    BYTE* Begin() const { return m_lpBase; }
    BYTE* End() const { return m_lpBase + m_nBytes; }  // the protected page's first byte

private:
    std::size_t m_nPage, m_nBytes;
    BYTE* m_lpBase = nullptr;
    bool m_bGuarded = false;
};

// Where a row lies: on a page boundary; three pixels past a 64-byte boundary (off every vector
// boundary, on its pixels' own); or ending where the protected page begins.
enum class ePlace { kAligned, kUnaligned, kAtGuard };
const char* PlaceName(ePlace place)
{
    return place == ePlace::kAligned ? "aligned" : place == ePlace::kUnaligned ? "unaligned" : "ending at a protected page";
}

BYTE* Place(const cGuardedPages& pages, ePlace place, int n, int size)
{
    const std::size_t bytes = static_cast<std::size_t>(n) * static_cast<std::size_t>(size);
    switch (place) {
    case ePlace::kAligned: return pages.Begin();
    case ePlace::kUnaligned: return pages.Begin() + 64 + 3 * size;
    case ePlace::kAtGuard: break;
    }
    return pages.End() - bytes;
}

u64 Next(u64& state)
{
    u64 z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// What an input row's alphas are: any, all opaque, all clear, each 0 or 255, one for all.
enum eAlphas { kAnyAlpha, kOpaque, kClear, kKeyed, kOneAlpha, kAlphaKinds };

void SetAlphas(BYTE* row, int n, int size, int alphas, u64& state)
{
    const BYTE one = static_cast<BYTE>(Next(state));
    for (int i = 0; i < n && alphas != kAnyAlpha; ++i) {
        const BYTE a = alphas == kOpaque ? 255 : alphas == kClear ? 0 : alphas == kKeyed ? (Next(state) & 1 ? 255 : 0) : one;
        if (size == 4) row[4 * i + 3] = a;
        if (size == 2) row[2 * i + 1] = static_cast<BYTE>((row[2 * i + 1] & 0x7F) | (a & 0x80));
    }
}

struct cRows {
    BYTE* in;
    BYTE* out;
    BYTE* out2;
};

// A path of rows: the bytes a pixel of its input row, its output row and a second output row
// (0: none); whether it writes its input row in place; whether the input's alphas choose its
// steps; and the path itself over n pixels under the way in force, with what it answers
// besides its rows (0: nothing).
struct cPath {
    std::string name;
    int inSize, outSize, out2Size;
    bool inPlace, alphas;
    std::function<u64(const cRows&, int n, u64 seed)> run;
};

const char* FormatName(D3DFORMAT f)
{
    switch (f) {
    case D3DFMT_R5G6B5: return "R5G6B5";
    case D3DFMT_X1R5G5B5: return "X1R5G5B5";
    case D3DFMT_A1R5G5B5: return "A1R5G5B5";
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_A8R8G8B8: return "A8R8G8B8";
    default: return "?";
    }
}

DWORD* Pixels32(BYTE* row) { return reinterpret_cast<DWORD*>(row); }
std::uint16_t* Pixels16(BYTE* row) { return reinterpret_cast<std::uint16_t*>(row); }
// An alpha between 1 and 254 and a colour, from a seed.
DWORD PartAlpha(u64 seed) { return 1 + static_cast<DWORD>(seed % 254); }
DWORD Colour(u64 seed) { return static_cast<DWORD>(seed >> 20); }

// Tables that send each field of a 16-bit format through a map of its own.
plat::cFieldTables16 RandomFieldTables(D3DFORMAT f, u64 seed)
{
    return plat::cFieldTables16::Of(f, [f, seed](const std::uint16_t* in, std::uint16_t* out, int k) {
        for (int i = 0; i < k; ++i) {
            const unsigned p = in[i], highShift = f == D3DFMT_R5G6B5 ? 11 : 10;
            const unsigned highMask = f == D3DFMT_A1R5G5B5 ? 63 : 31, middleMask = f == D3DFMT_R5G6B5 ? 63 : 31;
            auto map = [seed](unsigned field, unsigned v, unsigned mask) {
                u64 state = seed + 977 * field + v;
                return static_cast<unsigned>(Next(state)) & mask;
            };
            out[i] = static_cast<std::uint16_t>(map(0, (p >> highShift) & highMask, highMask) << highShift |
                                                map(1, (p >> 5) & middleMask, middleMask) << 5 | map(2, p & 31, 31));
        }
    });
}

void AddSixteenBitPaths(std::vector<cPath>& paths, D3DFORMAT f)
{
    const std::string name = FormatName(f);
    paths.push_back({"UnpackRow16 " + name, 2, 4, 0, false, true, [f](const cRows& r, int n, u64) {
                         plat::UnpackRow16(f, r.in, n, Pixels32(r.out));
                         return u64{0};
                     }});
    paths.push_back({"GatherRow16 " + name, 2, 4, 0, false, true, [f](const cRows& r, int n, u64 seed) {
                         // Columns short of the row's last texel, whose neighbour after it the
                         // vector ways may then read: nothing past the row is read.
                         const int readable = n > 1 ? n - 1 : 1;
                         std::vector<std::uint32_t> columns(static_cast<std::size_t>(n));
                         for (auto& c : columns) c = static_cast<std::uint32_t>(Next(seed) % static_cast<u64>(readable));
                         plat::GatherRow16(f, r.in, columns.data(), n, Pixels32(r.out), false, n > 1);
                         return u64{0};
                     }});
    paths.push_back({"PackRow16 " + name, 4, 2, 0, false, true, [f](const cRows& r, int n, u64) {
                         plat::PackRow16(f, Pixels32(r.in), n, r.out);
                         return u64{0};
                     }});
    for (const bool blend : {false, true})
        paths.push_back({std::string(blend ? "BlendRow16 blended " : "BlendRow16 unblended ") + name, 4, 2, 0, false, true,
                         [f, blend](const cRows& r, int n, u64) {
                             std::vector<DWORD> under(static_cast<std::size_t>(n));
                             return u64{plat::BlendRow16(f, blend, Pixels32(r.in), r.out, n, 0, under.data())};
                         }});
    paths.push_back({"CopyMadeOpaque16 " + name, 2, 2, 0, false, true, [f](const cRows& r, int n, u64) {
                         plat::CopyMadeOpaque16(f, Pixels16(r.in), Pixels16(r.out), n);
                         return u64{0};
                     }});
    paths.push_back({"BlendColourRow " + name, 2, 2, 0, true, false, [f](const cRows& r, int n, u64 seed) {
                         plat::BlendColourRow(f, r.out, n, Colour(seed), PartAlpha(seed));
                         return u64{0};
                     }});
    for (const bool inPlace : {false, true})
        paths.push_back({std::string(inPlace ? "cFieldLookUp16 in place " : "cFieldLookUp16 ") + name, 2, 2, 0, inPlace, false,
                         [f](const cRows& r, int n, u64 seed) {
                             const plat::cFieldTables16 tables = RandomFieldTables(f, seed);
                             const plat::cFieldLookUp16 rows(tables);
                             rows.Row(Pixels16(r.in), Pixels16(r.out), n);
                             return u64{0};
                         }});
}

template <bool kX8>
void AddThirtyTwoBitPaths(std::vector<cPath>& paths)
{
    const D3DFORMAT f = kX8 ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
    const std::string name = FormatName(f);
    paths.push_back({"CopyRow32 " + name, 4, 4, 0, false, true, [](const cRows& r, int n, u64) {
                         plat::CopyRow32<kX8>(Pixels32(r.in), Pixels32(r.out), n);
                         return u64{0};
                     }});
    paths.push_back({"BlendRowConstant " + name, 4, 4, 0, false, false, [](const cRows& r, int n, u64 seed) {
                         plat::BlendRowConstant<kX8>(Pixels32(r.in), Pixels32(r.out), n, PartAlpha(seed));
                         return u64{0};
                     }});
    paths.push_back({"BlendRow32 " + name, 4, 4, 0, false, true, [](const cRows& r, int n, u64) {
                         return u64{plat::BlendRow32<kX8>(Pixels32(r.in), Pixels32(r.out), n, 0)};
                     }});
    paths.push_back({"BlendColourRow " + name, 4, 4, 0, true, false, [f](const cRows& r, int n, u64 seed) {
                         plat::BlendColourRow(f, r.out, n, Colour(seed), PartAlpha(seed));
                         return u64{0};
                     }});
}

std::vector<cPath> Paths()
{
    std::vector<cPath> paths;
    for (const D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5}) AddSixteenBitPaths(paths, f);
    AddThirtyTwoBitPaths<true>(paths);
    AddThirtyTwoBitPaths<false>(paths);
    paths.push_back({"ConvertRowsThroughTable", 1, 4, 1, false, false, [](const cRows& r, int n, u64 seed) {
                         std::uint32_t table[256];
                         for (auto& v : table) v = static_cast<std::uint32_t>(Next(seed));
                         plat::ConvertRowsThroughTable(r.in, n, n, 1, table, Pixels32(r.out), r.out2);
                         return u64{0};
                     }});
    for (const D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5})
        paths.push_back({std::string("AlphaKindOfRow ") + FormatName(f), f == D3DFMT_A8R8G8B8 ? 4 : 2, 0, 0, false, true,
                         [f](const cRows& r, int n, u64) { return u64{plat::AlphaKindOfRow(f, r.in, n)}; }});
    paths.push_back({"SetAndKeepRow", 4, 4, 0, false, true, [](const cRows& r, int n, u64 seed) {
                         const DWORD set = seed & 1 ? 0xFF000000u : 0, keep = seed & 2 ? 0x00FFFFFFu : 0xFFFFFFFFu;
                         plat::SetAndKeepRow(Pixels32(r.in), Pixels32(r.out), n, set, keep);
                         return u64{0};
                     }});
    paths.push_back({"PullRow32", 4, 4, 0, false, false, [](const cRows& r, int n, u64 seed) {
                         plat::PullRow32(Pixels32(r.in), Pixels32(r.out), n, static_cast<std::uint32_t>(seed % 257),
                                         Colour(seed) & 0xFFFFFF);
                         return u64{0};
                     }});
    paths.push_back({"PullRow32Over", 4, 4, 0, false, false, [](const cRows& r, int n, u64 seed) {
                         plat::PullRow32Over(Pixels32(r.in), Pixels32(r.out), n, static_cast<std::uint32_t>(seed % 257),
                                             Colour(seed) & 0xFFFFFF);
                         return u64{0};
                     }});
    return paths;
}

// The bytes around each row of a run, and what the path answered.
struct cRun {
    std::vector<BYTE> in, out, out2;
    u64 answer = 0;
    bool operator==(const cRun&) const = default;
};

// A row's bytes with 64 on each side (those inside the pages), filled from `state`.
struct cWindow {
    BYTE* first;
    BYTE* last;
    cWindow(const cGuardedPages& pages, BYTE* row, int n, int size)
        : first(row - std::min<std::ptrdiff_t>(64, row - pages.Begin())),
          last(row + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(n) * size + 64, pages.End() - row))
    {
    }
    void Fill(u64& state) const
    {
        for (BYTE* p = first; p < last; ++p) *p = static_cast<BYTE>(Next(state));
    }
    std::vector<BYTE> Bytes() const { return std::vector<BYTE>(first, last); }
};

class cPathRunner {
public:
    cPathRunner() : m_In(kBytes), m_Out(kBytes), m_Out2(kBytes) {}
    bool Ready() const { return m_In.Ready() && m_Out.Ready() && m_Out2.Ready(); }

    // The path over n pixels under `way`, from rows filled afresh from `seed`.
    cRun Run(const cPath& path, eVectorWay way, int n, ePlace place, int alphas, u64 seed)
    {
        plat::ForceVectorWay(way);
        u64 state = seed;
        const int outSize = path.inPlace ? path.inSize : path.outSize;
        cRows rows{Place(m_In, place, n, path.inSize), nullptr, nullptr};
        rows.out = path.inPlace ? rows.in : path.outSize ? Place(m_Out, place, n, outSize) : nullptr;
        rows.out2 = path.out2Size ? Place(m_Out2, place, n, path.out2Size) : nullptr;
        const cWindow in(m_In, rows.in, n, path.inSize);
        in.Fill(state);
        SetAlphas(rows.in, n, path.inSize, alphas, state);
        cRun run;
        if (path.outSize && !path.inPlace) cWindow(m_Out, rows.out, n, outSize).Fill(state);
        if (path.out2Size) cWindow(m_Out2, rows.out2, n, path.out2Size).Fill(state);
        run.answer = path.run(rows, n, seed);
        run.in = in.Bytes();
        if (path.outSize && !path.inPlace) run.out = cWindow(m_Out, rows.out, n, outSize).Bytes();
        if (path.out2Size) run.out2 = cWindow(m_Out2, rows.out2, n, path.out2Size).Bytes();
        return run;
    }

private:
    static constexpr std::size_t kBytes = 641 * 4 + 256;
    cGuardedPages m_In, m_Out, m_Out2;
};

// The first byte where two runs differ, said in words.
std::string Difference(const cRun& want, const cRun& got)
{
    const std::pair<const char*, const std::vector<BYTE>*> rows[] = {{"input", &want.in}, {"output", &want.out}, {"second output", &want.out2}};
    const std::vector<BYTE>* gotRows[] = {&got.in, &got.out, &got.out2};
    for (int k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < rows[k].second->size(); ++i)
            if ((*rows[k].second)[i] != (*gotRows[k])[i])
                return std::string(rows[k].first) + " window byte " + std::to_string(i) + ": " + std::to_string((*gotRows[k])[i]) +
                       " instead of " + std::to_string((*rows[k].second)[i]);
    return "answer " + std::to_string(got.answer) + " instead of " + std::to_string(want.answer);
}

void ReportWaysLacking()
{
    std::string lacking;
    for (const std::string& way : qbtest::WaysThisProcessorLacks()) lacking += (lacking.empty() ? "" : ", ") + way;
    if (lacking.empty()) return;
    std::cout << "[ SKIPPED  ] the paths of " << lacking << ": this processor lacks them\n";
    testing::Test::RecordProperty("ways_skipped", lacking);
}

TEST(VectorRows, EveryWayOfEveryPathGivesWhatThePortableWayGives)
{
    ReportWaysLacking();
    cPathRunner runner;
    ASSERT_TRUE(runner.Ready()) << "no pages with a protected one after them";
    const eVectorWay before = plat::VectorWay();
    std::vector<eVectorWay> ways;
    for (const eVectorWay way : qbtest::kEveryVectorWay)
        if (way != eVectorWay::kPortable && way <= plat::WidestVectorWay()) ways.push_back(way);
    const std::vector<cPath> paths = Paths();
    int compared = 0;
    for (const cPath& path : paths) {
        int wrong[std::size(qbtest::kEveryVectorWay)] = {};  // runs that differ, by way
        u64 seed = 84;
        for (const int n : qbtest::kRowWidthsAroundVectorSteps)
            for (const ePlace place : {ePlace::kAligned, ePlace::kUnaligned, ePlace::kAtGuard})
                for (int alphas = 0; alphas < (path.alphas ? kAlphaKinds : 1); ++alphas) {
                    seed = Next(seed);
                    const cRun want = runner.Run(path, eVectorWay::kPortable, n, place, alphas, seed);
                    for (const eVectorWay way : ways) {
                        const cRun got = runner.Run(path, way, n, place, alphas, seed);
                        ++compared;
                        if (!(got == want) && ++wrong[static_cast<int>(way)] <= 3)
                            ADD_FAILURE() << path.name << " " << qbtest::VectorWayName(way) << ", " << n << " pixels "
                                          << PlaceName(place) << ", alphas " << alphas << ": " << Difference(want, got);
                    }
                }
        for (const eVectorWay way : ways)
            if (wrong[static_cast<int>(way)] > 3)
                ADD_FAILURE() << path.name << " " << qbtest::VectorWayName(way) << ": " << wrong[static_cast<int>(way)]
                              << " runs differ in all";
    }
    plat::ForceVectorWay(before);
    // Each path in each way the processor has, over every width, place and kind of alphas.
    EXPECT_GE(compared, static_cast<int>(paths.size() * ways.size() * std::size(qbtest::kRowWidthsAroundVectorSteps)) * 3);
    if (ways.empty()) std::cout << "[ SKIPPED  ] every vector way: this processor has none\n";
}

// The span path's look for texel edges: whatever the way, the same answer, and never false when
// a pixel's coordinate lies within the guard band of a texel edge.
TEST(VectorRows, EveryWayOfTheSpansLookForTexelEdgesAnswersAsThePortableWay)
{
    ReportWaysLacking();
    constexpr int kFraction = 40;
    constexpr std::int64_t kMask = (std::int64_t{1} << kFraction) - 1, kGuard = std::int64_t{1} << (kFraction - 16);
    auto nearEdge = [](std::int64_t g) { return ((g + kGuard) & kMask) < 2 * kGuard; };
    const eVectorWay before = plat::VectorWay();
    u64 state = 84;
    int near = 0, far = 0, wrong = 0;
    for (const int n : qbtest::kRowWidthsAroundVectorSteps) {
        if (n == 0) continue;
        for (int trial = 0; trial < 200; ++trial) {
            // Steps of up to four texels a pixel either way, some of them whole or none.
            auto step = [&state](int kind) -> std::int64_t {
                const std::int64_t s = static_cast<std::int64_t>(Next(state) % (u64{8} << kFraction)) - (std::int64_t{4} << kFraction);
                return kind == 0 ? 0 : kind == 1 ? s >> kFraction << kFraction : s;
            };
            const std::int64_t du = step(trial % 5), dv = step(trial % 7);
            std::int64_t u = static_cast<std::int64_t>(Next(state) % (u64{1} << 60)), v = static_cast<std::int64_t>(Next(state) % (u64{1} << 60));
            if (trial % 2) {
                // Pixel k's u put within the band of a texel edge.
                const std::int64_t k = static_cast<std::int64_t>(Next(state) % static_cast<u64>(n));
                const std::int64_t at = (u & ~kMask) + static_cast<std::int64_t>(Next(state) % static_cast<u64>(2 * kGuard)) - kGuard;
                u = at - du * k;
            }
            bool anyNear = false;
            for (int k = 0; k < n; ++k) anyNear = anyNear || nearEdge(u + du * k) || nearEdge(v + dv * k);
            plat::ForceVectorWay(eVectorWay::kPortable);
            const bool want = plat::SpanMayComeNearTexelEdge(u, v, du, dv, n);
            ++(want ? near : far);
            if (anyNear && !want && ++wrong <= 3) ADD_FAILURE() << "a pixel near a texel edge missed, " << n << " pixels";
            for (const eVectorWay way : qbtest::kEveryVectorWay) {
                if (!plat::ForceVectorWay(way)) continue;
                if (plat::SpanMayComeNearTexelEdge(u, v, du, dv, n) != want && ++wrong <= 3)
                    ADD_FAILURE() << qbtest::VectorWayName(way) << ", " << n << " pixels: " << !want << " instead of " << want;
            }
        }
    }
    plat::ForceVectorWay(before);
    // Both answers given often, so that neither is taken on trust.
    EXPECT_GT(near, 1000);
    EXPECT_GT(far, 1000);
}

// The processor's own list of what it has, from the kernel.
std::string ProcessorFlags()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
        if (line.rfind("flags", 0) == 0 && line.find(':') != std::string::npos) return line.substr(line.find(':') + 1) + " ";
    return "";
}

TEST(VectorRows, TheWaysFoundAreTheOnesTheProcessorReports)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "only the portable way is built for this processor";
#else
    const std::string flags = ProcessorFlags();
    ASSERT_FALSE(flags.empty()) << "no flags line in /proc/cpuinfo";
    auto has = [&flags](const char* name) { return flags.find(std::string(" ") + name + " ") != std::string::npos; };
    const eVectorWay expected = has("avx512f") && has("avx512bw") ? eVectorWay::kAvx512Bw
                                : has("avx2")                     ? eVectorWay::kAvx2
                                : has("ssse3")                    ? eVectorWay::kSsse3
                                                                  : eVectorWay::kPortable;
    EXPECT_EQ(qbtest::VectorWayName(plat::WidestVectorWay()), std::string(qbtest::VectorWayName(expected)));
    EXPECT_EQ(plat::g_bVectorVbmi, expected == eVectorWay::kAvx512Bw && has("avx512vbmi"));
    // Every way up to the widest can be forced, none beyond it.
    const eVectorWay before = plat::VectorWay();
    for (const eVectorWay way : qbtest::kEveryVectorWay) EXPECT_EQ(plat::ForceVectorWay(way), way <= expected) << qbtest::VectorWayName(way);
    plat::ForceVectorWay(before);
#endif
}

}  // namespace vector_rows_test
