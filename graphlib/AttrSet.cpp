/*
 * Stores attribute values as bytes of one record, which the TVector base holds in FData/FCount, at
 * offsets and types given by the attached TAttrMap. Reads past the record's end yield zero, and
 * writes grow it. String, WideString and AutoFree slots hold heap references that the set frees
 * when they are replaced, cleared, cut off by shrinking, undefined by the map, or when the set
 * dies. The stream form trims the record at its last attribute, writes values in map order with
 * pointers as zeros, and is read into a scratch set that is swapped in only on success.
 * TAutoAttrSet owns its own map and writes that map ahead of the values.
 */
#include "graphlib/AttrSet.h"

#include "graphlib/AnsiText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace arv::graphlib {

namespace {

// Width of a pointer slot; owned values and Pointer values take this many bytes.
constexpr int32_t P = static_cast<int32_t>(sizeof(void*));
constexpr int64_t kMaxRecord = 1073741823;

// The end of the last attribute that starts inside a record of count bytes:
// bytes past it hold no attribute, so the stream form ends the record there.
int64_t RecordEnd(const TAttrMap* map, int64_t count) {
    int64_t end = 0;
    for (int32_t i = 0; map && i < map->Count(); ++i)
        if (map->OffsetAt(i) < count)
            end = std::max<int64_t>(end, int64_t{map->OffsetAt(i)} + AttrTypeSize(map->TypeAt(i)));
    return end;
}
constexpr std::string_view kCantConvert = "Can't convert '%s' to float";

// A WideString slot holds an 8-bit std::string when every character is below
// 128, else a std::u16string with bit 0 of the reference set.
constexpr std::uintptr_t kWideTag = 1;

// Chooses the delete by attribute type. A null reference and non-owning types do nothing.
void FreeOwned(void* p, uint8_t type) {
    if (!p) return;
    if (type == AttrType::AutoFree) {
        delete static_cast<TObject*>(p);
    } else if (type == AttrType::String) {
        delete static_cast<std::string*>(p);
    } else if (type == AttrType::WideString) {
        auto bits = reinterpret_cast<std::uintptr_t>(p);
        if (bits & kWideTag)
            delete reinterpret_cast<std::u16string*>(bits & ~kWideTag);
        else
            delete static_cast<std::string*>(p);
    }
}

// Real values out of a narrower type's range become infinities rather than
// undefined conversions.
template <class T> T Narrow(long double v) {
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<T>::max())
        return v < 0 ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return static_cast<T>(v);
}

// Case-sensitive exact match; callers upper-case first.
bool IsOneOf(const std::string& s, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (s == w) return true;
    return false;
}

} // namespace

// --- TAttrSet ---------------------------------------------------------------

TAttrSet::TAttrSet(TAttrMap* map) : TVector(1) {
    // Joins the map's set list, so the map can release and zero this set's slots when its layout
    // changes.
    SetMap(map);
}

TAttrSet::~TAttrSet() {
    // Values are freed while the map still says which slots own memory, and only then is the set
    // detached.
    ReleaseValues();
    SetMap(nullptr);
}

// Frees no values. Callers release or swap them first, because the new map may lay the bytes out
// differently.
void TAttrSet::SetMap(TAttrMap* map) {
    if (FMap) FMap->Detach(this);
    FMap = map;
    if (FMap) FMap->Attach(this);
}

// Bytes and maps trade places together, so each record stays with the layout it was written under.
void TAttrSet::SwapWith(TAttrSet& other) {
    SwapContents(other);
    TAttrMap* a = FMap;
    TAttrMap* b = other.FMap;
    SetMap(b);
    other.SetMap(a);
}

// Throws when there is no map. The map's Offset also throws for an undefined name, so TypeOf here
// always finds it.
TAttrSet::TSlot TAttrSet::Lookup(std::string_view name) const {
    if (!FMap) Error(kAttrNotDefined, name);
    int32_t offset = FMap->Offset(name);
    return {offset, FMap->TypeOf(name)};
}

void TAttrSet::EnsureLength(int64_t n) {
    if (n <= FCount) return;
    if (n > kMaxRecord) Error(kDataTooLarge, n);
    DoSetCount(static_cast<int32_t>(n));
}

// Example: offset 8 and size 4 make the record at least 12 bytes. A negative offset is refused
// before any growth.
void TAttrSet::EnsureSlot(int32_t offset, size_t size) {
    if (offset < 0) Error(kIndexOutOfBounds, offset);
    EnsureLength(int64_t{offset} + static_cast<int64_t>(size));
}

// Example: FCount 10, offset 8, n 4 gives inside 2. Two bytes are copied and two zero-filled. A
// negative offset, or one at or past the end, reads all zeros.
void TAttrSet::ReadBytes(int32_t offset, void* dst, int32_t n) const {
    int32_t inside = std::clamp(FCount - offset, 0, n);
    if (offset < 0) inside = 0;
    if (inside > 0) std::memcpy(dst, FData + offset, static_cast<size_t>(inside));
    if (inside < n) std::memset(static_cast<uint8_t*>(dst) + inside, 0, n - inside);
}

// A slot not wholly inside the record reads as null, so an owned value never set reads as empty.
void* TAttrSet::ReadPointer(int32_t offset) const {
    if (offset < 0 || int64_t{offset} + P > FCount) return nullptr;
    void* p;
    std::memcpy(&p, FData + offset, sizeof p);
    return p;
}

void TAttrSet::WritePointer(int32_t offset, void* p) {
    EnsureSlot(offset, sizeof p);
    std::memcpy(FData + offset, &p, sizeof p);
}

// The slot is cleared before the old reference is freed, so the record never holds a freed
// pointer.
void TAttrSet::ReleaseSlot(int32_t offset, uint8_t type) {
    void* p = ReadPointer(offset);
    if (!p) return;
    WritePointer(offset, nullptr);
    FreeOwned(p, type);
}

// Without a map nothing is known to be owned, and nothing is freed.
void TAttrSet::ReleaseValues() {
    if (!FMap) return;
    for (int32_t i = 0; i < FMap->Count(); ++i)
        if (AttrTypeOwnsMemory(FMap->TypeAt(i))) ReleaseSlot(FMap->OffsetAt(i), FMap->TypeAt(i));
}

// Only shrinking frees, and only slots whose pointer would be cut. Example: with an 8-byte P,
// shrinking to 12 frees an owned slot at 8, since 8+8 > 12.
void TAttrSet::SetCount(int32_t n) {
    if (FMap && n >= 0 && n < FCount) {
        for (int32_t i = 0; i < FMap->Count(); ++i) {
            int32_t offset = FMap->OffsetAt(i);
            if (AttrTypeOwnsMemory(FMap->TypeAt(i)) && int64_t{offset} + P > n)
                ReleaseSlot(offset, FMap->TypeAt(i));
        }
    }
    TVector::SetCount(n);
}

// Accepts equal types, or two non-owning types of the same size, whose bytes can be copied as they
// are. An owned type matches only itself.
bool TAttrSet::Compatible(uint8_t defined, uint8_t given) const {
    if (defined == given) return true;
    return !AttrTypeOwnsMemory(defined) && !AttrTypeOwnsMemory(given) &&
           AttrTypeSize(defined) == AttrTypeSize(given);
}

// A null slot is the empty string; SetStringAt stores an empty string as null.
std::string TAttrSet::StringValue(int32_t offset) const {
    auto* p = static_cast<const std::string*>(ReadPointer(offset));
    return p ? *p : std::string();
}

// An untagged reference holds narrow text, which is widened on the way out.
std::u16string TAttrSet::WideStringValue(int32_t offset) const {
    auto bits = reinterpret_cast<std::uintptr_t>(ReadPointer(offset));
    if (!bits) return {};
    if (bits & kWideTag) return *reinterpret_cast<const std::u16string*>(bits & ~kWideTag);
    return AnsiToWide(*reinterpret_cast<const std::string*>(bits));
}

// Not const: the record grows to cover all 10 bytes before decoding.
long double TAttrSet::GetFloat80At(int32_t offset) {
    EnsureSlot(offset, 10);
    return DecodeFloat80(FData + offset);
}

void TAttrSet::SetFloat80At(int32_t offset, long double v) {
    EnsureSlot(offset, 10);
    EncodeFloat80(v, FData + offset);
}

std::string TAttrSet::GetStringAt(int32_t offset) {
    EnsureSlot(offset, P);
    return StringValue(offset);
}

// The new reference is written before the old one is freed.
void TAttrSet::SetStringAt(int32_t offset, std::string_view s) {
    EnsureSlot(offset, P);
    void* old = ReadPointer(offset);
    WritePointer(offset, s.empty() ? nullptr : new std::string(s));
    FreeOwned(old, AttrType::String);
}

std::u16string TAttrSet::GetWideStringAt(int32_t offset) {
    EnsureSlot(offset, P);
    return WideStringValue(offset);
}

// Text with only ASCII characters is stored narrow; anything else is stored as a tagged u16string.
void TAttrSet::SetWideStringAt(int32_t offset, std::u16string_view s) {
    EnsureSlot(offset, P);
    void* fresh = nullptr;
    if (s.empty())
        fresh = nullptr;
    else if (IsAsciiText(s))
        fresh = new std::string(WideToAnsi(s));
    else
        fresh = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(new std::u16string(s)) |
                                        kWideTag);
    void* old = ReadPointer(offset);
    WritePointer(offset, fresh);
    FreeOwned(old, AttrType::WideString);
}

// An invalid type returns with the buffer untouched. The buffer must fit the requested type: a
// string object for String and WideString, otherwise AttrTypeSize bytes.
void TAttrSet::GetValue(std::string_view name, uint8_t type, void* buffer) const {
    TSlot s = Lookup(name);
    if (!IsAttrType(type)) return;
    // A read reinterprets the bytes at the offset in the type asked for; only
    // an owned value read as another type (or another type read as one) is
    // refused, since that would follow bytes that are no such reference.
    if (s.Type != type && (AttrTypeOwnsMemory(s.Type) || AttrTypeOwnsMemory(type)))
        Error(kAttrDifferentType, name);
    // Reads go through ReadPointer or ReadBytes, so a slot beyond the record yields null or zero
    // and never grows the record.
    switch (type) {
    case AttrType::String:
        *static_cast<std::string*>(buffer) = StringValue(s.Offset);
        break;
    case AttrType::WideString:
        *static_cast<std::u16string*>(buffer) = WideStringValue(s.Offset);
        break;
    case AttrType::Pointer:
        *static_cast<void**>(buffer) = ReadPointer(s.Offset);
        break;
    case AttrType::AutoFree:
        *static_cast<TObject**>(buffer) = static_cast<TObject*>(ReadPointer(s.Offset));
        break;
    case AttrType::Bool: {
        uint8_t b;
        ReadBytes(s.Offset, &b, 1);
        *static_cast<bool*>(buffer) = b != 0;
        break;
    }
    case AttrType::Float80: {
        uint8_t raw[10];
        ReadBytes(s.Offset, raw, 10);
        *static_cast<long double*>(buffer) = DecodeFloat80(raw);
        break;
    }
    default:
        ReadBytes(s.Offset, buffer, AttrTypeSize(type));
    }
}

void TAttrSet::SetValue(std::string_view name, uint8_t type, const void* buffer) {
    TSlot s = Lookup(name);
    if (!IsAttrType(type)) return;
    // Stricter than GetValue: a write must match the defined type, or share its size when neither
    // type owns memory.
    if (!Compatible(s.Type, type)) Error(kAttrDifferentType, name);
    switch (type) {
    case AttrType::String:
        SetStringAt(s.Offset, *static_cast<const std::string*>(buffer));
        break;
    case AttrType::WideString:
        SetWideStringAt(s.Offset, *static_cast<const std::u16string*>(buffer));
        break;
    case AttrType::AutoFree: {
        // The set owns the object: a replaced one is freed.
        TObject* obj = *static_cast<TObject* const*>(buffer);
        EnsureSlot(s.Offset, P);
        void* old = ReadPointer(s.Offset);
        WritePointer(s.Offset, obj);
        // Setting the object already stored must not free it.
        if (old != obj) FreeOwned(old, AttrType::AutoFree);
        break;
    }
    // A Pointer value is not owned; a replaced one is not freed.
    case AttrType::Pointer:
        WritePointer(s.Offset, *static_cast<void* const*>(buffer));
        break;
    case AttrType::Bool:
        SetBoolAt(s.Offset, *static_cast<const bool*>(buffer));
        break;
    case AttrType::Float80:
        SetFloat80At(s.Offset, *static_cast<const long double*>(buffer));
        break;
    default:
        EnsureSlot(s.Offset, static_cast<size_t>(AttrTypeSize(type)));
        std::memcpy(FData + s.Offset, buffer, static_cast<size_t>(AttrTypeSize(type)));
    }
}

bool TAttrSet::GetBool(std::string_view name) const {
    bool b = false;
    GetValue(name, AttrType::Bool, &b);
    return b;
}

void TAttrSet::SetBool(std::string_view name, bool b) {
    SetValue(name, AttrType::Bool, &b);
}

int32_t TAttrSet::GetInt32(std::string_view name) const {
    int32_t v = 0;
    GetValue(name, AttrType::Int32, &v);
    return v;
}

void TAttrSet::SetFloat64(std::string_view name, double x) {
    SetValue(name, AttrType::Float64, &x);
}

void* TAttrSet::GetPointer(std::string_view name) const {
    void* p = nullptr;
    GetValue(name, AttrType::Pointer, &p);
    return p;
}

void TAttrSet::SetPointer(std::string_view name, void* p) {
    SetValue(name, AttrType::Pointer, &p);
}

// TypeOf returns 0 for an undefined name, which is turned into an error here.
uint8_t TAttrSet::CheckedTypeOf(std::string_view name) const {
    uint8_t t = TypeOf(name);
    if (t == 0) Error(kAttrNotDefined, name);
    return t;
}

// An attribute starting past the record gives empty text. ValueText would give the zero it reads
// as.
std::string TAttrSet::GetAsString(std::string_view name) const {
    TSlot s = Lookup(name);
    if (s.Offset >= FCount) return {};
    return ValueText(s);
}

// peek reads sizeof v bytes through ReadBytes, so bytes beyond the record count as zero.
std::string TAttrSet::ValueText(TSlot s) const {
    auto peek = [&](auto v) {
        ReadBytes(s.Offset, &v, sizeof v);
        return v;
    };
    switch (s.Type) {
    case AttrType::Int8:
        return std::to_string(peek(int8_t{}));
    case AttrType::UInt8:
        return std::to_string(peek(uint8_t{}));
    case AttrType::Bool:
        return peek(uint8_t{}) ? "True" : "False";
    case AttrType::Char:
        return CharToText(peek(char{}));
    case AttrType::Int16:
        return std::to_string(peek(int16_t{}));
    case AttrType::UInt16:
        return std::to_string(peek(uint16_t{}));
    case AttrType::Int32:
        return std::to_string(peek(int32_t{}));
    case AttrType::UInt32:
        return std::to_string(peek(uint32_t{}));
    case AttrType::String:
        return StringValue(s.Offset);
    case AttrType::Float32:
        return FloatToText(peek(float{}));
    case AttrType::Float64:
        return FloatToText(peek(double{}));
    case AttrType::Float80: {
        uint8_t raw[10];
        ReadBytes(s.Offset, raw, 10);
        return FloatToText(DecodeFloat80(raw));
    }
    case AttrType::WideString:
        return WideToAnsi(WideStringValue(s.Offset));
    default: // Pointer, AutoFree
        return {};
    }
}

// Integer text is stored at the signed type's width as unsigned, so a signed and an unsigned type
// share one path. Example: "300" for UInt8 stores 300 mod 256 = 44.
void TAttrSet::SetAsString(std::string_view name, std::string_view text) {
    TSlot s = Lookup(name);
    // Text that does not parse as a real number is an error carrying the text.
    auto real = [&] {
        long double v;
        if (!TryTextToFloat(text, v)) Error(kCantConvert, text);
        return v;
    };
    switch (s.Type) {
    case AttrType::Int8:
    case AttrType::UInt8:
        SetAt(s.Offset, static_cast<uint8_t>(TextToInteger(text)));
        break;
    case AttrType::Int16:
    case AttrType::UInt16:
        SetAt(s.Offset, static_cast<uint16_t>(TextToInteger(text)));
        break;
    case AttrType::Int32:
    case AttrType::UInt32:
        SetAt(s.Offset, static_cast<uint32_t>(TextToInteger(text)));
        break;
    case AttrType::Bool: {
        // ASCII upper-casing only: Cyrillic words match in capitals alone.
        std::string word = UpperAscii(TrimText(text));
        if (IsOneOf(word, {"TRUE", "YES", "Y", "1", "\xC4\xC0", "\xC4"})) // ДА, Д
            SetBoolAt(s.Offset, true);
        else if (IsOneOf(word, {"FALSE", "NO", "N", "0", "\xCD\xC5\xD2", "\xCD"})) // НЕТ, Н
            SetBoolAt(s.Offset, false);
        else
            Error(kAttrDifferentType, name);
        break;
    }
    case AttrType::Char:
        SetCharAt(s.Offset, TextToChar(text));
        break;
    case AttrType::String:
        SetStringAt(s.Offset, text);
        break;
    case AttrType::Float32:
        // Float80 keeps the full parsed value; only the narrower types go through Narrow.
        SetFloat32At(s.Offset, Narrow<float>(real()));
        break;
    case AttrType::Float64:
        SetFloat64At(s.Offset, Narrow<double>(real()));
        break;
    case AttrType::Float80:
        SetFloat80At(s.Offset, real());
        break;
    case AttrType::WideString:
        SetWideStringAt(s.Offset, AnsiToWide(text));
        break;
    default: // Pointer, AutoFree
        // A pointer has no text: the empty value WriteText gives it reads
        // back and leaves the pointer alone; any other text is refused.
        if (TrimText(text).empty()) break;
        Error(kAttrDifferentType, name);
    }
}

// Writes one "name=value" line per attribute, in map index order; string values are quoted.
void TAttrSet::WriteText(TVStream& stream) const {
    if (!FMap) return;
    for (int32_t i = 0; i < FMap->Count(); ++i) {
        std::string name = FMap->NameAt(i);
        uint8_t t = FMap->TypeAt(i);
        // A value never set is written as the zero it reads as, so the
        // reader takes the text back.
        std::string value = ValueText(Lookup(name));
        if (t == AttrType::String || t == AttrType::WideString) value = QuotedStr(value);
        WriteLine(stream, name + "=" + value);
    }
}

void TAttrSet::ReadText(TVStream& stream) {
    // Reads exactly as many lines as the map defines; without a map, none.
    int32_t n = FMap ? FMap->Count() : 0;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int32_t i = 0; i < n; ++i) {
        std::string line = ReadLine(stream);
        // A name may itself hold '=': the split is at the longest name
        // before an '=' that the map defines ("a=b=2" is "a=b" when both "a"
        // and "a=b" are defined; numbers never hold '=').
        size_t eq = std::string::npos;
        for (size_t at = line.find('='); at != std::string::npos; at = line.find('=', at + 1))
            if (FMap->IndexOf(TrimText(line.substr(0, at))) >= 0) eq = at;
        // When no prefix names an attribute, the split falls at the first '='. SetAsString on the
        // scratch set then refuses the undefined name.
        if (eq == std::string::npos) eq = line.find('=');
        if (eq == std::string::npos) Error(kWrongTextStreamFormat);
        pairs.emplace_back(TrimText(line.substr(0, eq)), Dequote(TrimText(line.substr(eq + 1))));
    }
    // Tried on a scratch set first: a bad value leaves this set as it was.
    TAttrSet scratch(FMap);
    for (const auto& [name, value] : pairs) scratch.SetAsString(name, value);
    for (const auto& [name, value] : pairs) SetAsString(name, value);
}

// A slot past the record already reads as zero and is left alone. A non-owned slot that ends past
// the record is zeroed only up to the record's end.
void TAttrSet::ClearValue(std::string_view name) {
    TSlot s = Lookup(name);
    if (s.Offset >= FCount) return;
    if (AttrTypeOwnsMemory(s.Type)) {
        ReleaseSlot(s.Offset, s.Type);
    } else {
        int32_t n = std::min(AttrTypeSize(s.Type), FCount - s.Offset);
        std::memset(FData + s.Offset, 0, static_cast<size_t>(n));
    }
}

void TAttrSet::WriteToStream(TVStream& stream) const {
    // Bytes past the last attribute inside the record are not written; the
    // record length stops there too, so the reader can check every claim.
    const int32_t length = static_cast<int32_t>(std::min<int64_t>(FCount, RecordEnd(FMap, FCount)));
    stream.WriteInt32(length);
    if (length == 0) return;
    for (int32_t i = 0; i < FMap->Count(); ++i) {
        int32_t offset = FMap->OffsetAt(i);
        uint8_t t = FMap->TypeAt(i);
        // Only attributes that start inside the written record are streamed. One that runs past
        // FCount is zero-padded by ReadBytes.
        if (offset >= length) continue;
        if (t == AttrType::String) {
            stream.WriteString(StringValue(offset));
        } else if (t == AttrType::WideString) {
            stream.WriteWideString(WideStringValue(offset));
        } else if (t == AttrType::Pointer || t == AttrType::AutoFree) {
            // An address means nothing outside this process (the reader takes
            // nil), and writing it would make equal sets stream differently.
            const uint8_t nil[sizeof(void*)] = {};
            stream.Write(nil, AttrTypeSize(t));
        } else {
            uint8_t raw[16];
            ReadBytes(offset, raw, AttrTypeSize(t));
            stream.Write(raw, AttrTypeSize(t));
        }
    }
}

// Values are read in map index order with the writer's offset filter, so the map must match the
// writer's layout.
void TAttrSet::ReadFromStream(TVStream& stream) {
    int32_t length = stream.ReadInt32();
    if (length < 0) Error(kWrongVectorSize, length);
    if (length > kMaxRecord) Error(kDataTooLarge, length);
    // The writer ends the record at its last attribute (see WriteToStream),
    // so a longer claim is damage, refused before anything is allocated.
    if (length > RecordEnd(FMap, length)) Error(kWrongStreamFormat);
    // The values first, the record after them: a length that the stream does
    // not back with the value ending it allocates nothing.
    struct TValue {
        int32_t offset;
        uint8_t type;
        std::string text;
        std::u16string wide;
        uint8_t raw[16];
    };
    std::vector<TValue> values;
    for (int32_t i = 0; FMap && length > 0 && i < FMap->Count(); ++i) {
        TValue v{FMap->OffsetAt(i), FMap->TypeAt(i), {}, {}, {}};
        if (v.offset >= length) continue;
        if (v.type == AttrType::String)
            v.text = stream.ReadString();
        else if (v.type == AttrType::WideString)
            v.wide = stream.ReadWideString();
        else
            stream.ReadExact(v.raw, AttrTypeSize(v.type));
        values.push_back(std::move(v));
    }
    // The record's bytes between its values are not streamed but zeroed
    // here; the stream's values must account for all but a bounded gap (what
    // undefined attributes leave behind), bounded for the whole stream, so a
    // far offset in a damaged map cannot make a few bytes of stream allocate
    // whole records.
    int64_t streamed = 0;
    for (const TValue& v : values) streamed += AttrTypeSize(v.type);
    stream.ChargeUnstreamed(length - streamed);
    // The scratch set shares this set's map, so its owned values are tracked and freed through the
    // same layout.
    TAttrSet scratch(FMap);
    scratch.EnsureLength(length);
    for (const TValue& v : values) {
        if (v.type == AttrType::String)
            scratch.SetStringAt(v.offset, v.text);
        else if (v.type == AttrType::WideString)
            scratch.SetWideStringAt(v.offset, v.wide);
        else if (v.type == AttrType::Pointer || v.type == AttrType::AutoFree)
            scratch.WritePointer(v.offset, nullptr);
        else
            scratch.SetBytes(v.offset, v.raw, AttrTypeSize(v.type));
    }
    // Trims anything a value that starts inside but ends past length grew the record by, freeing
    // owned slots cut off.
    scratch.SetCount(length);
    // The old values are released before the swap, so when scratch dies with the old bytes, it
    // frees only nulls.
    ReleaseValues();
    SwapContents(scratch);
}

// Same count ReadFromStream charges: the trimmed record length minus the bytes of the values it
// streams.
int64_t TAttrSet::UnstreamedBytes() const {
    const int64_t length = std::min<int64_t>(FCount, RecordEnd(FMap, FCount));
    int64_t streamed = 0;
    for (int32_t i = 0; FMap && i < FMap->Count(); ++i)
        if (FMap->OffsetAt(i) < length) streamed += AttrTypeSize(FMap->TypeAt(i));
    return length - streamed;
}

// Clipped to the record. A range past the end needs nothing, since those bytes read as zero.
void TAttrSet::ZeroBytes(int32_t offset, int32_t size) {
    if (offset < 0 || offset >= FCount) return;
    std::memset(FData + offset, 0, static_cast<size_t>(std::min(size, FCount - offset)));
}

void TAttrSet::SetBytes(int32_t offset, const void* src, int32_t n) {
    EnsureSlot(offset, static_cast<size_t>(n));
    std::memcpy(FData + offset, src, static_cast<size_t>(n));
}

// Copies by name only the attributes both maps define. AutoFree is skipped, since one object
// cannot have two owners. Every type is checked before any write, so a clash changes nothing.
void TAttrSet::Assign(const TVector& source) {
    const auto* src = dynamic_cast<const TAttrSet*>(&source);
    if (!src) Error(kIncompatibleClasses);
    if (src == this || !src->FMap || !FMap) return;
    // Checked first, so a clash changes nothing.
    std::vector<std::pair<std::string, uint8_t>> copies;
    for (int32_t i = 0; i < src->FMap->Count(); ++i) {
        std::string name = src->FMap->NameAt(i);
        uint8_t t = src->FMap->TypeAt(i);
        uint8_t mine = FMap->TypeOf(name);
        if (mine == 0 || t == AttrType::AutoFree) continue;
        if (!Compatible(mine, t)) Error(kAttrDifferentType, name);
        copies.emplace_back(name, t);
    }
    for (const auto& [name, t] : copies) {
        if (t == AttrType::String) {
            std::string v;
            src->GetValue(name, t, &v);
            SetValue(name, t, &v);
        } else if (t == AttrType::WideString) {
            std::u16string v;
            src->GetValue(name, t, &v);
            SetValue(name, t, &v);
        } else {
            // Holds the raw bytes of any non-string value, aligned for the value types that
            // GetValue writes into it.
            alignas(16) uint8_t buf[16];
            src->GetValue(name, t, buf);
            SetValue(name, t, buf);
        }
    }
}

// --- TAutoAttrSet -----------------------------------------------------------

TAutoAttrSet::TAutoAttrSet() : TAttrSet(new TAttrMap) {}

// Values are freed first. Deleting the map then unlinks this set and clears FMap, so the base
// destructor's release and SetMap find no map.
TAutoAttrSet::~TAutoAttrSet() {
    ReleaseValues();
    delete FMap; // detaches this set
}

// The map comes first, because reading the values needs the layout.
void TAutoAttrSet::WriteToStream(TVStream& stream) const {
    FMap->WriteToStream(stream);
    TAttrSet::WriteToStream(stream);
}

// Map and values are read into a fresh set. The swap hands this set the new map and leaves the old
// map and values for scratch to free. A failure leaves this set unchanged.
void TAutoAttrSet::ReadFromStream(TVStream& stream) {
    TAutoAttrSet scratch;
    scratch.FMap->ReadFromStream(stream);
    scratch.TAttrSet::ReadFromStream(stream);
    ReleaseValues();
    SwapWith(scratch);
}

// The source layout is copied by Define, so offsets may differ. The values follow by name, and the
// result replaces this set only once complete.
void TAutoAttrSet::Assign(const TVector& source) {
    const auto* src = dynamic_cast<const TAttrSet*>(&source);
    if (!src) Error(kIncompatibleClasses);
    if (src == this) return;
    TAutoAttrSet scratch;
    if (src->Map()) scratch.FMap->Assign(*src->Map());
    scratch.TAttrSet::Assign(*src);
    ReleaseValues();
    SwapWith(scratch);
}

void TAutoAttrSet::WriteText(TVStream& stream) const {
    FMap->WriteText(stream);
    TAttrSet::WriteText(stream);
}

// Like ReadFromStream: the map text, then the values, read into a scratch set that is swapped in
// only on success.
void TAutoAttrSet::ReadText(TVStream& stream) {
    TAutoAttrSet scratch;
    scratch.FMap->ReadText(stream);
    scratch.TAttrSet::ReadText(stream);
    ReleaseValues();
    SwapWith(scratch);
}

} // namespace arv::graphlib
