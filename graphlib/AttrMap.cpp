/*
 * Lays out named, typed attributes as byte ranges of one record and keeps the sets that store such
 * records in step with that layout. A dictionary maps each name to a heap TAttrItem holding its
 * type and offset. Define, Undefine and Clear change the layout, free owned values in every
 * attached set where needed, and empty a name/type/offset cache that the index accessors rebuild
 * on demand. Sets join through Attach and Detach, which keep a doubly linked list headed by
 * FFirstSet. Binary and text reading check the whole input before the map is replaced.
 */
#include "graphlib/AttrMap.h"

#include "graphlib/AnsiText.h"
#include "graphlib/AttrSet.h"
#include "graphlib/VStream.h"

#include <algorithm>
#include <memory>

namespace arv::graphlib {

namespace {

// Dictionary value for one attribute. FItems owns it: FreeValues frees it, and Undefine deletes
// it.
struct TAttrItem : TObject {
    TAttrItem(uint8_t type, int32_t offset) : Type(type), Offset(offset) {}
    const char* ClassName() const override { return "TAttrItem"; }
    uint8_t Type;
    int32_t Offset;
};

// Returns null when the lookup found nothing. Every value in FItems is a TAttrItem, so the
// downcast holds.
const TAttrItem* Item(TObject* const* value) {
    return value ? static_cast<const TAttrItem*>(*value) : nullptr;
}

constexpr int64_t kMaxRecord = 1073741823;

} // namespace

// Owned values are released while the sets are still linked. Each set is then unlinked, and its
// FMap is cleared so it never reaches back into this freed map. The loop ends because Detach
// advances FFirstSet.
TAttrMap::~TAttrMap() {
    for (const TEntry& e : Entries()) ReleaseInSets(e.Offset, e.Type);
    while (FFirstSet) {
        TAttrSet* s = FFirstSet;
        Detach(s);
        s->FMap = nullptr;
    }
    FItems.FreeValues();
}

// Returns a copy, in the dictionary's ForEach order. Callers may therefore change FItems while
// walking the result.
std::vector<TAttrMap::TEntry> TAttrMap::Entries() const {
    std::vector<TEntry> entries;
    FItems.ForEach(
        [](void* context, TDicItem& item) {
            const auto* a = static_cast<const TAttrItem*>(item.Value);
            static_cast<std::vector<TEntry>*>(context)->push_back({item.Key, a->Type, a->Offset});
        },
        &entries);
    return entries;
}

// Returns -1, changing nothing, when the name already has this type; a different type is an error.
// Example: attributes at 0 (size 4) and 8 (size 8). A 4-byte type gets offset 4, the gap 8-4. An
// 8-byte type fits no gap and goes to 8+8=16.
int32_t TAttrMap::Define(std::string_view name, uint8_t type) {
    if (name.empty() || !IsAttrType(type)) Error(kErrorInParameters);
    if (const TAttrItem* existing = Item(FItems.Find(name))) {
        if (existing->Type == type) return -1;
        Error(kAttrAlreadyDefined, name);
    }
    InvalidateCache();
    // First fit: the first gap between attributes (sorted by offset) that
    // holds the new type, else behind the last one. Space before the lowest
    // offset is not reused.
    int32_t offset = 0;
    int32_t size = AttrTypeSize(type);
    std::vector<TEntry> entries = Entries();
    auto n = static_cast<int32_t>(entries.size());
    if (n > 0) {
        TNumberVector<int32_t> offsets(n, 0);
        TNumberVector<uint8_t> sizes(n, 0);
        for (int32_t i = 0; i < n; ++i) {
            offsets.SetItem(i, entries[i].Offset);
            sizes.SetItem(i, static_cast<uint8_t>(AttrTypeSize(entries[i].Type)));
        }
        // Sorts the offsets and keeps each size paired with its offset. The fallback below then
        // sits behind the highest offset.
        offsets.SortWith(0, n - 1, &sizes, true);
        offset = offsets.GetItem(n - 1) + sizes.GetItem(n - 1);
        for (int32_t i = 0; i + 1 < n; ++i) {
            int32_t end = offsets.GetItem(i) + sizes.GetItem(i);
            if (offsets.GetItem(i + 1) - end >= size) {
                offset = end;
                break;
            }
        }
    }
    // Every attribute fits a record, so every map written reads back.
    if (int64_t{offset} + size > kMaxRecord)
        Error(kDataTooLarge, static_cast<long long>(offset) + size);
    // The unique_ptr frees the item if Add throws. Once the item is added, FItems owns it.
    auto item = std::make_unique<TAttrItem>(type, offset);
    FItems.Add(name, item.get());
    item.release();
    // Old bytes there must not pass for a reference the set would free.
    if (AttrTypeOwnsMemory(type))
        for (TAttrSet* s = FFirstSet; s; s = s->FNextSet) s->ZeroBytes(offset, size);
    return offset;
}

// Turns Define's -1 (already defined with this type) into an error, for callers that expect a
// fresh attribute.
int32_t TAttrMap::DefineOrError(std::string_view name, uint8_t type) {
    int32_t offset = Define(name, type);
    if (offset < 0) Error(kAttrAlreadyDefined, name);
    return offset;
}

// Owned values are released in every set first. After the entry is gone, no set could tell the
// slot holds a reference. The record bytes stay; Define zeroes them before an owned type reuses
// them.
bool TAttrMap::Undefine(std::string_view name) {
    const TAttrItem* item = Item(FItems.Find(name));
    if (!item) return false;
    ReleaseInSets(item->Offset, item->Type);
    FItems.Remove(name);
    delete item;
    InvalidateCache();
    return true;
}

int32_t TAttrMap::Offset(std::string_view name) const {
    const TAttrItem* item = Item(FItems.Find(name));
    if (!item) Error(kAttrNotDefined, name);
    return item->Offset;
}

// Returns 0 for an unknown name, which callers read as "not defined".
uint8_t TAttrMap::TypeOf(std::string_view name) const {
    const TAttrItem* item = Item(FItems.Find(name));
    return item ? item->Type : 0;
}

void TAttrMap::InvalidateCache() {
    FNames.SetCount(0);
    FTypes.SetCount(0);
    FOffsets.SetCount(0);
}

// Staleness is judged by count alone. Any layout change empties the cache through InvalidateCache,
// so a nonzero map with an empty cache always rebuilds. The cache fields are written from a const
// method, reached through the const_cast context pointer.
void TAttrMap::EnsureCache() const {
    if (FNames.GetCount() == Count()) return;
    FNames.SetCount(0);
    FTypes.SetCount(0);
    FOffsets.SetCount(0);
    FItems.ForEachInOrder(
        [](void* context, TDicItem& item) {
            auto* map = static_cast<const TAttrMap*>(context);
            const auto* a = static_cast<const TAttrItem*>(item.Value);
            map->FNames.Add(item.Key);
            map->FTypes.InsertItem(map->FTypes.GetCount(), a->Type);
            map->FOffsets.InsertItem(map->FOffsets.GetCount(), a->Offset);
        },
        const_cast<TAttrMap*>(this));
}

// The index follows the cache's ForEachInOrder order. TAttrSet::ReadText treats a negative result
// as undefined.
int32_t TAttrMap::IndexOf(std::string_view name) const {
    EnsureCache();
    return FNames.IndexOf(name);
}

std::string TAttrMap::NameAt(int32_t i) const {
    EnsureCache();
    if (i < 0 || i >= Count()) Error(kIndexOutOfBounds, i);
    return FNames.Get(i);
}

uint8_t TAttrMap::TypeAt(int32_t i) const {
    EnsureCache();
    if (i < 0 || i >= Count()) Error(kIndexOutOfBounds, i);
    return FTypes.GetItem(i);
}

int32_t TAttrMap::OffsetAt(int32_t i) const {
    EnsureCache();
    if (i < 0 || i >= Count()) Error(kIndexOutOfBounds, i);
    return FOffsets.GetItem(i);
}

// Attached sets stay attached and keep their record bytes; only owned references are freed and
// nulled.
void TAttrMap::Clear() {
    for (const TEntry& e : Entries()) ReleaseInSets(e.Offset, e.Type);
    FItems.FreeValues();
    FItems.Clear();
    InvalidateCache();
}

// The entries are copied before Clear, in case other shares items with this map. They are then
// laid out again by first fit, so offsets may differ from other's.
void TAttrMap::Assign(const TAttrMap& other) {
    if (&other == this) return;
    std::vector<TEntry> entries = other.Entries();
    Clear();
    for (const TEntry& e : entries) DefineOrError(e.Name, e.Type);
}

// Takes the offsets as given, with no layout check and no zeroing in attached sets. Only
// ReadFromStream calls it, after validating.
void TAttrMap::Load(const std::vector<TEntry>& entries) {
    Clear();
    for (const TEntry& e : entries) {
        auto item = std::make_unique<TAttrItem>(e.Type, e.Offset);
        FItems.Add(e.Name, item.get());
        item.release();
    }
}

void TAttrMap::WriteToStream(TVStream& stream) const {
    // In key order: the bytes then depend only on the attributes, not on the
    // order they were defined in, so equal maps stream alike.
    std::vector<TEntry> entries = Entries();
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        return CompareTextNoCase(a.Name, b.Name) < 0;
    });
    stream.WriteInt32(static_cast<int32_t>(entries.size()));
    for (const TEntry& e : entries) {
        stream.WriteString(e.Name);
        stream.WriteByte(e.Type);
        stream.WriteInt32(e.Offset);
    }
}

// Each entry needs at least 9 bytes, so an inflated count fails before the loop.
void TAttrMap::ReadFromStream(TVStream& stream) {
    int32_t n = stream.ReadInt32();
    if (n < 0) Error(kWrongStreamFormat);
    stream.CheckRemaining(int64_t{n} * 9);
    std::vector<TEntry> entries;
    for (int32_t i = 0; i < n; ++i) {
        TEntry e;
        e.Name = stream.ReadString();
        e.Type = stream.ReadByte();
        e.Offset = stream.ReadInt32();
        // An attribute must fit a record. The stream's own size is no bound:
        // attributes undefined before the map was written leave their
        // offsets behind them.
        if (e.Name.empty() || !IsAttrType(e.Type) || e.Offset < 0 ||
            int64_t{e.Offset} + AttrTypeSize(e.Type) > kMaxRecord)
            Error(kWrongStreamFormat);
        entries.push_back(e);
    }
    // Holes in the layout become zeroed record bytes that no stream carries:
    // bounded as the sets' gaps are, so a set of this map never holds more
    // than a stream of it may.
    int64_t extent = 0, covered = 0;
    for (const TEntry& e : entries) {
        extent = std::max<int64_t>(extent, int64_t{e.Offset} + AttrTypeSize(e.Type));
        covered += AttrTypeSize(e.Type);
    }
    if (extent - covered > TVStream::kMaxUnstreamed) Error(kDataTooLarge, extent);
    // Two names for one attribute or overlapping values would make sets free
    // one value twice.
    std::vector<TEntry> byName = entries, byOffset = entries;
    std::sort(byName.begin(), byName.end(), [](const TEntry& a, const TEntry& b) {
        return CompareTextNoCase(a.Name, b.Name) < 0;
    });
    std::sort(byOffset.begin(), byOffset.end(),
              [](const TEntry& a, const TEntry& b) { return a.Offset < b.Offset; });
    // Sorting puts equal names next to each other and places each value beside its nearest
    // successor. Example: offset 0 with size 8, then offset 4: 0+8 > 4 is refused.
    for (size_t i = 1; i < entries.size(); ++i) {
        if (SameTextNoCase(byName[i - 1].Name, byName[i].Name)) Error(kWrongStreamFormat);
        if (byOffset[i - 1].Offset + AttrTypeSize(byOffset[i - 1].Type) > byOffset[i].Offset)
            Error(kWrongStreamFormat);
    }
    // Reached only after every check, so a bad stream leaves the map unchanged.
    Load(entries);
}

// Writes one "name: type" line per attribute, in cache order, between braces.
void TAttrMap::WriteText(TVStream& stream) const {
    WriteLine(stream, "{");
    for (int32_t i = 0; i < Count(); ++i)
        WriteLine(stream, NameAt(i) + ": " + std::string(AttrTypeName(TypeAt(i))));
    WriteLine(stream, "}");
}

void TAttrMap::ReadText(TVStream& stream) {
    if (ReadTrimmedLine(stream) != "{") Error(kWrongTextStreamFormat);
    std::vector<std::pair<std::string, uint8_t>> attrs;
    for (;;) {
        if (EndOfText(stream)) Error(kWrongTextStreamFormat);
        std::string line = ReadTrimmedLine(stream);
        if (line == "}") break;
        // Splits at the last colon, so a name may itself contain ':'.
        size_t colon = line.rfind(':');
        if (colon == std::string::npos) Error(kWrongTextStreamFormat);
        std::string name = TrimText(line.substr(0, colon));
        uint8_t type = 0;
        try {
            // An unknown type name surfaces as a text-format error rather than the lookup's own
            // error.
            type = AttrTypeByName(TrimText(line.substr(colon + 1)));
        } catch (const Exception&) {
            Error(kWrongTextStreamFormat);
        }
        attrs.emplace_back(name, type);
    }
    // Laid out in a scratch map first: a bad list leaves this map as it was.
    TAttrMap scratch;
    // A name repeated with the same type makes Define return -1 here and below, so it is defined
    // once.
    for (const auto& [name, type] : attrs) scratch.Define(name, type);
    Clear();
    for (const auto& [name, type] : attrs) Define(name, type);
}

// Only types that own memory need work; for the others the record bytes are left as they are.
void TAttrMap::ReleaseInSets(int32_t offset, uint8_t type) {
    if (!AttrTypeOwnsMemory(type)) return;
    for (TAttrSet* s = FFirstSet; s; s = s->FNextSet) s->ReleaseSlot(offset, type);
}

// Pushes the set at the head of the list. The set must not already be in a list.
void TAttrMap::Attach(TAttrSet* set) {
    set->FPrevSet = nullptr;
    set->FNextSet = FFirstSet;
    if (FFirstSet) FFirstSet->FPrevSet = set;
    FFirstSet = set;
}

// Unlinks in constant time. The set must be in this map's list.
void TAttrMap::Detach(TAttrSet* set) {
    if (set->FPrevSet)
        set->FPrevSet->FNextSet = set->FNextSet;
    else
        FFirstSet = set->FNextSet;
    if (set->FNextSet) set->FNextSet->FPrevSet = set->FPrevSet;
    set->FPrevSet = set->FNextSet = nullptr;
}

} // namespace arv::graphlib
