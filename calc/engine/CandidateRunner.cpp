/*
 * Runs a list of candidates through `work` and passes each result to `merge` in candidate order,
 * stepping progress once per data row up to each candidate's row. With more than one helper,
 * threads each hold their own copy of the tables and context, claim candidates from a shared
 * counter and fill per-candidate slots, while the calling thread merges finished slots in order. A
 * slot whose work failed, threw or suppressed messages is marked Replay. Merging stops at that
 * slot, and from it on the candidates run serially on the real tables, where failures and messages
 * behave normally. After a fully parallel run, the last candidate is rerun on the real tables.
 */
#include "calc/engine/CandidateRunner.h"

#include "platform/Services.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace arv {

namespace {

// A helper thread's own network: what the preparation reads and writes.
struct TWorker {
    // c is declared before t because t is built from c.
    TCalcContext c;
    TNetworkTables t{c};
    std::thread thread;
    TWorker(const TNetworkTables& from, const TCalcContext& calc) : c(calc) {
        // Each cell with its number: a flow typed in another unit is that
        // number, not the text it shows now.
        t.TablDan.CopyFrom(from.TablDan);
        t.TablVen.CopyFrom(from.TablVen);
        t.TablDavl.CopyFrom(from.TablDavl);
        t.UzPov = from.UzPov;
    }
};

// A slot starts Pending and becomes Finished or Replay once, under the mutex.
enum : int { Pending = 0, Finished = 1, Replay = 2 };

struct TSlot {
    std::atomic<int> state{Pending};
    TCandidateLines lines;
};

// Steps progress once per data row, starting at FirstDataRow and never revisiting a row. For
// example, Through(5) from the start steps rows FirstDataRow..5, and Through with an earlier row
// steps nothing.
class TRowSteps {
public:
    TRowSteps(const TNetworkTables& t, ISummaryProgress& p) : t_(t), p_(p) {}
    void Through(int row) {
        for (; next_ <= row && next_ < t_.TablDan.RowCount(); ++next_) p_.Step();
    }
    void ToEnd() { Through(t_.TablDan.RowCount() - 1); }

private:
    const TNetworkTables& t_;
    ISummaryProgress& p_;
    int next_ = FirstDataRow;
};

} // namespace

TSummaryResult RunCandidates(TNetworkTables& t, TCalcContext& c,
                             const std::vector<TCandidate>& candidates, const TCandidateWork& work,
                             const std::function<void(const TCandidateLines&)>& merge,
                             ISummaryProgress& progress, int threads) {
    TRowSteps steps(t, progress);
    const size_t count = candidates.size();
    // Zero or a negative count means one thread per hardware thread, at least 1. There are never
    // more helpers than candidates, so an empty list runs nothing.
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const size_t helpers = std::min(static_cast<size_t>(threads), count);

    size_t merged = 0;
    if (helpers > 1) {
        std::vector<TSlot> slots(count);
        std::atomic<size_t> next{0};
        std::atomic<bool> stop{false};
        std::mutex mutex;
        std::condition_variable finished;
        std::vector<std::unique_ptr<TWorker>> workers;
        for (size_t k = 0; k < helpers; ++k) workers.push_back(std::make_unique<TWorker>(t, c));
        for (auto& w : workers) {
            TWorker* self = w.get();
            // The threads capture locals by reference, so each exit from this block joins them
            // through stopAll.
            self->thread = std::thread([&, self] {
                while (!stop.load()) {
                    // fetch_add gives each index to exactly one thread.
                    const size_t i = next.fetch_add(1);
                    if (i >= count) break;
                    bool ok = false;
                    int suppressed = 0;
                    {
                        TQuietThread quiet;
                        try {
                            ok = work(self->t, self->c, candidates[i], slots[i].lines);
                        } catch (...) {
                            ok = false;
                        }
                        suppressed = quiet.Suppressed();
                    }
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        // The state is set under the mutex, so the waiting thread cannot check the
                        // predicate and miss this notify.
                        slots[i].state = ok && suppressed == 0 ? Finished : Replay;
                    }
                    finished.notify_all();
                }
            });
        }
        auto stopAll = [&] {
            stop = true;
            for (auto& w : workers)
                if (w->thread.joinable()) w->thread.join();
        };
        bool replay = false;
        while (merged < count && !replay) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The 50 ms timeout lets cancellation be polled even when no slot finishes.
                finished.wait_for(lock, std::chrono::milliseconds(50),
                                  [&] { return slots[merged].state.load() != Pending; });
            }
            // Only the contiguous run of finished slots is merged; later slots wait for the
            // earlier ones.
            while (merged < count && slots[merged].state.load() == Finished) {
                steps.Through(candidates[merged].Row);
                merge(slots[merged].lines);
                ++merged;
            }
            // At a Replay slot the serial loop takes over from merged, and the helpers' later
            // results are discarded.
            if (merged < count && slots[merged].state.load() == Replay) replay = true;
            if (progress.Cancelled()) {
                stopAll();
                return TSummaryResult::Cancelled;
            }
        }
        stopAll();
        if (merged == count) {
            // The arrays end as a serial run leaves them.
            TCandidateLines last;
            TQuietThread quiet;
            // This rerun's lines are not merged.
            work(t, c, candidates.back(), last);
        }
    }
    for (; merged < count; ++merged) {
        steps.Through(candidates[merged].Row);
        if (progress.Cancelled()) return TSummaryResult::Cancelled;
        TCandidateLines lines;
        // A failure stops the run, and lines merged before it stay merged.
        if (!work(t, c, candidates[merged], lines)) return TSummaryResult::Failed;
        merge(lines);
    }
    steps.ToEnd();
    return TSummaryResult::Done;
}

} // namespace arv
