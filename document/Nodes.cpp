/*
 * Keeps the node records where branch ends meet, each with a count of the branch ends that
 * reference it. AddNode finds a record (by number, or for an unnumbered end by exact point and
 * latest pick) and adds a reference, or appends a new record; ReleaseNode drops one reference and
 * erases the record with its last. RemoveRecord and MoveNode tell the owning figure collection
 * about erased, moved or merged records, so its branches can follow the shifting indices.
 * BuildIncidence rebuilds each record's branch list from the owner, and the stream methods write
 * and read the node block of the drawing file.
 */
#include "document/Nodes.h"

#include "document/Branch.h"
#include "document/Document.h"

#include <algorithm>
#include <cstdlib>

namespace arv {

namespace {
// Records grow in steps of 1024.
constexpr size_t kNodeStep = 1024;

// Widens before taking the absolute value, so the int32 minimum has a magnitude of 2147483648
// instead of overflowing.
int64_t Magnitude(int32_t n) {
    return std::llabs(static_cast<int64_t>(n));
}
} // namespace

TGCollNode::TGCollNode(TGCollFigure* ownerDoc) : owner(ownerDoc) {}

// Called before each append: at sizes 0, 1024, 2048 and so on it raises capacity by one step, so
// the appends in between do not reallocate.
void TGCollNode::Reserve() {
    if (records_.size() % kNodeStep == 0) records_.reserve(records_.size() + kNodeStep);
}

int32_t TGCollNode::IndexOfNumber(int32_t number) const {
    for (int32_t i = 0; i < Count(); ++i) {
        if (records_[i].number == number) return i;
    }
    return -1;
}

int32_t TGCollNode::IndexAt(int32_t number, TPoint p) const {
    for (int32_t i = 0; i < Count(); ++i) {
        if (records_[i].number == number && records_[i].point == p) return i;
    }
    return -1;
}

std::vector<int32_t> TGCollNode::NumbersAt(TPoint p) const {
    std::vector<int32_t> numbers;
    for (const TNodeRecord& r : records_)
        if (r.point == p) numbers.push_back(r.number);
    return numbers;
}

void TGCollNode::PickedAt(int32_t number, TPoint p) {
    // Each pick gets a larger stamp than every earlier one, which is how LastPickedAt finds the
    // latest; a number that is not at p changes nothing.
    if (const int32_t i = IndexAt(number, p); i >= 0) records_[i].picked = ++pickClock_;
}

int32_t TGCollNode::LastPickedAt(TPoint p) const {
    const TNodeRecord* best = nullptr;
    // Strict comparison keeps the earlier record on a tie, so with no picks at p the first record
    // there wins.
    for (const TNodeRecord& r : records_)
        if (r.point == p && (!best || r.picked > best->picked)) best = &r;
    return best ? best->number : 0;
}

TGCollNode::TAdded TGCollNode::AddNode(TPoint p, int32_t kind, int32_t number) {
    Reserve();
    // A node is its number: a given number finds its record wherever it
    // stands (at this point first), so two nodes at one plan point, as a
    // shaft's top and bottom, stay two. Only an end without a number joins
    // the node drawn at its point: of several there, the one last picked.
    const bool numbered = number != 0 && number != -1;
    int32_t found = -1;
    for (int32_t i = 0; i < Count(); ++i) {
        const TNodeRecord& r = records_[i];
        // Numbered ends match on number only, unnumbered ends on exact point only.
        if (numbered ? r.number != number : r.point != p) continue;
        if (!numbered) {
            if (found < 0 || r.picked > records_[found].picked) found = i;
            continue;
        }
        // Example: number 5 at index 0 on (0,0) and at index 1 on (10,10); adding 5 at (10,10)
        // takes index 0 first, then index 1, and stops there.
        if (found < 0 || r.point == p) found = i;
        if (r.point == p) break;
    }
    if (found >= 0) {
        ++records_[found].refCount;
        return {records_[found].number, found};
    }
    TNodeRecord rec;
    rec.point = p;
    rec.refCount = 1;
    rec.number = (number == 0 || number == -1) ? NextFreeNumber() : number;
    rec.labelOffset = {2, -2};
    rec.shown = 1;
    if (kind != -1) rec.kind = kind;
    records_.push_back(rec);
    // Steps down once per appended record and stops at the int32 minimum instead of wrapping.
    if (nextTempNumber > std::numeric_limits<int32_t>::min()) --nextTempNumber;
    return {rec.number, Count() - 1};
}

void TGCollNode::RemoveRecord(int32_t index) {
    if (!Valid(index)) return;
    records_.erase(records_.begin() + index);
    // The owner is told after the erase, when every later record has already moved down one index.
    if (owner) owner->NodeRecordRemoved(index);
}

void TGCollNode::ReleaseNode(int32_t number, int32_t start) {
    // Only the first matching record is touched; no match does nothing.
    if (start >= Count() || start < 0) start = 0;
    for (int32_t i = start; i < Count(); ++i) {
        if (records_[i].number != number) continue;
        // A record loaded without references (refCount 0) goes away too.
        if (records_[i].refCount > 1) {
            --records_[i].refCount;
        } else {
            RemoveRecord(i);
        }
        return;
    }
}

int32_t TGCollNode::MoveNode(int32_t index, TPoint p, bool merge) {
    if (!Valid(index)) return -1;
    int32_t found = -1;
    // Searches from the end, so of several other records at p the last one becomes the merge
    // target; without merge the loop does not run.
    for (int32_t i = Count() - 1; merge && i >= 0; --i) {
        if (i != index && records_[i].point == p) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        records_[index].point = p;
        if (owner) owner->NodeEndsMoved(index, p);
        return index;
    }
    // Merge: the target takes every reference of the moved node.
    records_[found].refCount += std::max(0, records_[index].refCount);
    // Notified before the removal, while both indices still name their records.
    if (owner) owner->NodeMerged(index, found);
    records_[index].refCount = 0;
    RemoveRecord(index);
    // Erasing the moved record shifts a later target down: index 2 merged onto index 5 returns 4.
    return found > index ? found - 1 : found;
}

void TGCollNode::BuildIncidence() {
    for (TNodeRecord& r : records_) r.incident.clear();
    if (!owner) return;
    for (int32_t i = 0; i < owner->Count(); ++i) {
        const TGBranch* b = owner->BranchAt(i);
        if (!b) continue;
        if (Valid(b->beginIndex)) records_[b->beginIndex].incident.push_back(i);
        // A branch whose two ends share a node is listed there once; ends with invalid indices are
        // skipped.
        if (Valid(b->endIndex) && b->endIndex != b->beginIndex)
            records_[b->endIndex].incident.push_back(i);
    }
}

int32_t TGCollNode::NextFreeNumber() const {
    std::vector<int64_t> used;
    used.reserve(records_.size());
    for (const TNodeRecord& r : records_) used.push_back(Magnitude(r.number));
    std::sort(used.begin(), used.end());
    int64_t k = 1;
    // Example: numbers 3, -1, 2, -5 give magnitudes 1, 2, 3, 5; k rises to 4, stops at 5, and the
    // result is -4. Zero and repeated magnitudes fall under u < k and are skipped.
    for (int64_t u : used) {
        if (u < k) continue;
        if (u > k) break;
        ++k;
    }
    return ClampI(-k);
}

void TGCollNode::SaveToStream(TBinaryWriter& w) const {
    // Always writes the version 2 layout, 26 bytes per record; reference counts, picks and view
    // data are not written.
    w.I32(Count());
    for (const TNodeRecord& n : records_) {
        w.I32(n.number);
        w.I32(n.point.x);
        w.I32(n.point.y);
        w.I32(n.labelOffset.x);
        w.I32(n.labelOffset.y);
        w.U8(n.shown);
        w.U8(n.flag);
        w.I32(n.kind);
    }
}

bool TGCollNode::LoadFromStream(TBinaryReader& r, int32_t version) {
    const int32_t n = r.I32();
    const int entrySize = version >= 2 ? 26 : 21;
    // The count is checked against the bytes left, in 64 bits, before anything is allocated, so a
    // damaged count cannot ask for a huge vector.
    if (r.Failed() || n < 0 || static_cast<uint64_t>(n) * entrySize > r.Remaining()) return false;
    // Reading into a separate vector leaves records_ untouched on failure.
    std::vector<TNodeRecord> loaded(static_cast<size_t>(n));
    // Starts at 0, so only negative numbers lower it; a smallest number of -7 makes nextTempNumber
    // -8.
    int64_t smallest = 0;
    for (TNodeRecord& rec : loaded) {
        rec.number = r.I32();
        rec.point.x = r.I32();
        rec.point.y = r.I32();
        rec.labelOffset.x = r.I32();
        rec.labelOffset.y = r.I32();
        rec.shown = r.U8();
        rec.refCount = 0;
        // Version 1 records keep flag and kind at 0.
        if (version >= 2) {
            rec.flag = r.U8();
            rec.kind = r.I32();
        }
        smallest = std::min<int64_t>(smallest, rec.number);
    }
    // A read past the end shows here, once after the loop, rather than per field.
    if (r.Failed()) return false;
    records_ = std::move(loaded);
    // -1, or one below the smallest number when that lies below -1.
    nextTempNumber = ClampI(smallest < -1 ? smallest - 1 : -1);
    return true;
}

void TGCollNode::Clear() {
    records_.clear();
    // pickClock_ is not reset; its earlier stamps leave with the records.
    nextTempNumber = -1;
}

} // namespace arv
