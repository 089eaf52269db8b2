// The explorer in the suite: fixed seeds and the kept cases, each sequence
// in a process of its own, split over several entries so that ctest runs
// them side by side; and on demand a long run with fresh seeds
// (ARVALEN_EXPLORE_MINUTES=N) or one case replayed (ARVALEN_EXPLORE_REPLAY=FILE).
#include "app/tests/explorer/Explorer.h"

#include "platform/Files.h"
#include "platform/testing/QtTestDesk.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace arv::explore {
namespace {

constexpr size_t kSteps = 40;
constexpr int kParts = 4; // ctest entries of the seeds and of the cases
constexpr uint64_t kFixedSeeds[] = {11,  23,  37,  41,  43,  53,  67,  79,  83,  97,
                                    101, 103, 107, 109, 113, 127, 131, 137, 139, 149};

// A kept case: its steps, and the seed and locale it was found with.
struct TCase {
    uint64_t seed = 0;
    std::string locale;
    TSequence steps;
};

TCase ReadCase(const std::string& file) {
    TCase c;
    const std::string text = test::FileBytes(file);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line) && line.rfind("#", 0) == 0;) {
        if (line.rfind("# seed ", 0) == 0) c.seed = std::strtoull(line.c_str() + 7, nullptr, 10);
        if (line.rfind("# locale ", 0) == 0) c.locale = line.substr(9);
    }
    c.steps = ParseSequence(text);
    return c;
}

// Where a shrunk case is written: ARVALEN_EXPLORE_CASES, or beside the
// test program (copy it into app/tests/explorer/cases to keep it).
std::filesystem::path NewCasesFolder() {
    const char* named = std::getenv("ARVALEN_EXPLORE_CASES");
    return named ? std::filesystem::path(named)
                 : std::filesystem::path(ARV_BIN_DIR) / "explorer-cases";
}

// The failure said with its seed and steps; the shrunk case, run once more
// alone, written as a file of named steps.
std::string Reported(uint64_t seed, const TSequence& steps, size_t at, const TFailure& f) {
    const std::string locale = SequenceLocale(seed);
    const TSequence shrunk =
        Shrink(seed, TSequence(steps.begin(), steps.begin() + at + 1), f, locale);
    const TOutcome alone = RunSequence(seed, shrunk, 0, true, locale);
    const bool verified = !alone.failures.empty() &&
                          alone.failures.back().first + 1 == shrunk.size() &&
                          Kind(alone.failures.back().second) == Kind(f);
    const std::string text = SequenceText(shrunk);
    std::filesystem::create_directories(NewCasesFolder());
    const auto file =
        NewCasesFolder() / ("promise-" + f.promise + "-" +
                            std::to_string(std::hash<std::string>()(text) % 100000) + ".txt");
    std::ofstream(file) << "# promise " << f.promise << ": " << f.detail << "\n# seed " << seed
                        << "\n# locale " << locale << "\n"
                        << text;
    return "promise " + f.promise + " broken (" + f.detail + ") at step " + std::to_string(at + 1) +
           " of seed " + std::to_string(seed) + " (" + locale + "):\n" +
           SequenceText(TSequence(steps.begin(), steps.begin() + at + 1)) + "shrunk to " +
           std::to_string(shrunk.size()) + " steps, " +
           (verified ? "failing alone in a fresh process"
                     : "NOT failing alone in a fresh process") +
           ", written to " + file.string() + ":\n" + text;
}

std::vector<std::filesystem::path> CaseFiles(const std::filesystem::path& folder, bool recursive) {
    std::vector<std::filesystem::path> files;
    if (recursive) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
    } else {
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The kinds of the faults still open, from their cases' first lines
// ("# promise X: detail").
std::set<std::string> OpenKinds() {
    std::set<std::string> kinds;
    for (const auto& file : CaseFiles(std::filesystem::path(ARV_EXPLORER_CASES) / "open", false)) {
        std::istringstream in(test::FileBytes(file.string()));
        for (std::string line; std::getline(in, line) && line.rfind("#", 0) == 0;)
            if (line.rfind("# promise ", 0) == 0 && line.size() > 12)
                kinds.insert(Kind({line.substr(10, 1), line.substr(13)}));
    }
    return kinds;
}

bool Replaying() {
    return std::getenv("ARVALEN_EXPLORE_REPLAY") || std::getenv("ARVALEN_EXPLORE_MINUTES");
}

class Explorer : public ::testing::TestWithParam<int> {};

TEST_P(Explorer, FixedSeeds) {
    if (Replaying()) GTEST_SKIP();
    // A fault whose case waits in cases/open is told, not failed: the
    // sequence goes on past it to what else it breaks.
    const std::set<std::string> open = OpenKinds();
    for (size_t k = static_cast<size_t>(GetParam()); k < std::size(kFixedSeeds); k += kParts) {
        const uint64_t seed = kFixedSeeds[k];
        std::cout << "seed " << seed << std::endl;
        const TOutcome o = RunSequence(seed, {}, kSteps, true);
        for (const auto& [at, f] : o.failures) {
            if (!open.count(Kind(f))) {
                ADD_FAILURE() << Reported(seed, o.steps, at, f);
                break;
            }
            std::cout << "open fault, promise " << f.promise << " (" << f.detail << ") at step "
                      << at + 1 << std::endl;
        }
    }
}

// Every kept case runs clean once its fault is mended, alone in its own
// process. Cases of faults still open wait in cases/open, replayed by hand
// (ARVALEN_EXPLORE_REPLAY) until their mend moves them up.
TEST_P(Explorer, RegressionCases) {
    if (Replaying()) GTEST_SKIP();
    const auto files = CaseFiles(ARV_EXPLORER_CASES, false);
    for (size_t k = static_cast<size_t>(GetParam()); k < files.size(); k += kParts) {
        const TCase c = ReadCase(files[k].string());
        std::cout << "case " << files[k].filename().string() << std::endl;
        const TOutcome o = RunSequence(c.seed, c.steps, 0, false, c.locale);
        if (o.failure)
            ADD_FAILURE() << files[k].filename().string() << ": promise " << o.failure->promise
                          << " broken (" << o.failure->detail << ") at step " << o.at + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Part, Explorer, ::testing::Range(0, kParts));

TEST(ExplorerRun, OnDemand) {
    // A case replayed goes on past a failure: every promise its steps break.
    if (const char* file = std::getenv("ARVALEN_EXPLORE_REPLAY")) {
        const TCase c = ReadCase(file);
        const TOutcome o = RunSequence(c.seed, c.steps, 0, true, c.locale);
        std::cout << SequenceText(o.steps);
        for (const auto& [at, f] : o.failures)
            ADD_FAILURE() << "promise " << f.promise << " broken (" << f.detail << ") at step "
                          << at + 1;
    }
    const char* minutes = std::getenv("ARVALEN_EXPLORE_MINUTES");
    if (!minutes) return;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(60 * std::atof(minutes));
    // Each sequence goes on past a failure; each new kind of failure is
    // shrunk, and reported when its case is no kept one.
    std::random_device fresh;
    const std::set<std::string> open = OpenKinds();
    std::set<std::string> seen, reported;
    for (const auto& file : CaseFiles(ARV_EXPLORER_CASES, true))
        seen.insert(SequenceText(ReadCase(file.string()).steps));
    while (std::chrono::steady_clock::now() < end) {
        const uint64_t seed = (uint64_t(fresh()) << 32) | fresh();
        std::cout << "seed " << seed << std::endl;
        const TOutcome o = RunSequence(seed, {}, kSteps, true);
        std::set<std::string> kinds;
        for (const auto& [at, f] : o.failures) {
            if (!kinds.insert(Kind(f)).second) continue;
            // A fault open or reported in this run is told, not shrunk again.
            if (open.count(Kind(f)) || reported.count(Kind(f))) {
                std::cout << "known fault, promise " << f.promise << " (" << f.detail
                          << ") at step " << at + 1 << std::endl;
                continue;
            }
            reported.insert(Kind(f));
            const std::string report = Reported(seed, o.steps, at, f);
            const std::string shrunk = report.substr(report.rfind(":\n") + 2);
            if (!seen.insert(shrunk).second) continue;
            const double found =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                60;
            ADD_FAILURE() << "found after " << found << " min: " << report;
        }
    }
}

// A sequence's own process: the sequence alone (see RunSequence).
TEST(ExplorerRun, Child) {
    const char* input = std::getenv("ARVALEN_EXPLORE_CHILD");
    if (!input) GTEST_SKIP() << "runs only in a sequence's own process";
    RunChild(input);
}

} // namespace
} // namespace arv::explore

// One application for every test, as the program has it.
int main(int argc, char** argv) {
    arv::test::TQtTestDesk desk;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    arv::InstallDesktopLook();
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("ARVALEN_EXPLORE_CHILD")) ::testing::GTEST_FLAG(filter) = "ExplorerRun.Child";
    return RUN_ALL_TESTS();
}
