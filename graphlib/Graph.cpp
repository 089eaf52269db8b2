/*
 * Keeps a graph of vertices and edges whose attribute records are laid out by three maps the graph
 * owns: one for the graph's own record, one shared by all vertices and one shared by all edges.
 * Feature bits define or undefine reserved attributes in those maps, and state bits define
 * .Separate and .Ring as they turn on and undefine them as they turn off. Each vertex holds its
 * incident edges in a list, and each element holds its position in the graph's list. Destructors
 * keep these lists and positions in step unless the graph is clearing. Reading a stream builds a
 * scratch graph and only then moves its contents in with TakeFrom; Assign is a write followed by
 * that read.
 */
#include "graphlib/Graph.h"

#include <algorithm>
#include <climits>

namespace arv::graphlib {

namespace {

// The six feature bits walked by SetFeatures together give 1+2+4+8+16+32 = 63, so a stream byte
// above this has a bit outside them.
constexpr uint8_t kAllFeatures = 63;

// Reserved names of the Pointer and Bool attributes that the Tree and Network features define.
const char* const kRoot = ".Root";
const char* const kHasParent = ".HasPrnt";
const char* const kSource = ".NwSrc";
const char* const kSink = ".NwSink";

} // namespace

// --- TGraphObject -----------------------------------------------------------

void TGraphObject::WriteToStream(TVStream& stream) const {
    // Stream form of any graph object: its attribute record, one flags byte, then the raw bytes of
    // Temp.
    TAttrSet::WriteToStream(stream);
    stream.WriteByte(FFlags);
    stream.Write(&Temp, sizeof Temp);
}

// Fills a separate record and leaves this object untouched, so a read that fails part way changes
// nothing; the flags are only stored in the record, and callers decide what to do with them.
void TGraphObject::ReadObjectRecord(TVStream& stream, TObjectRecord& record) const {
    record.Values.TAttrSet::ReadFromStream(stream);
    record.Flags = stream.ReadByte();
    stream.ReadExact(&record.Temp, sizeof record.Temp);
}

// Owned values are released and their bytes zeroed before the swap, so the old contents that move
// into the record own nothing when it is dropped; FFlags are left as they are.
void TGraphObject::ApplyObjectRecord(TObjectRecord& record) {
    ReleaseValues();
    SwapContents(record.Values);
    Temp = record.Temp;
}

void TGraphObject::ReadFromStream(TVStream& stream) {
    TObjectRecord record(FMap);
    ReadObjectRecord(stream, record);
    ApplyObjectRecord(record);
}

// Copies attributes by name and Temp; the flags are not copied.
void TGraphObject::Assign(const TVector& source) {
    const auto* src = dynamic_cast<const TGraphObject*>(&source);
    if (!src) Error(kIncompatibleClasses);
    TAttrSet::Assign(source);
    Temp = src->Temp;
}

// --- TGraphElement ----------------------------------------------------------

TGraphElement::~TGraphElement() = default;

// Created on first access, so an element with no private attributes has no set.
TAutoAttrSet& TGraphElement::LocalAttrs() {
    if (!FLocalAttrs) FLocalAttrs = std::make_unique<TAutoAttrSet>();
    return *FLocalAttrs;
}

// A 0/1 byte tells the reader whether the private set's stream form follows.
void TGraphElement::WriteToStream(TVStream& stream) const {
    TGraphObject::WriteToStream(stream);
    stream.WriteByte(FLocalAttrs ? 1 : 0);
    if (FLocalAttrs) FLocalAttrs->WriteToStream(stream);
}

// The record, the flag and the private set are all read before anything is applied; a flag above 1
// is refused, and a flag of 0 drops any private set this element had.
void TGraphElement::ReadFromStream(TVStream& stream) {
    TObjectRecord record(FMap);
    ReadObjectRecord(stream, record);
    uint8_t hasLocal = stream.ReadByte();
    if (hasLocal > 1) Error(kWrongStreamFormat);
    std::unique_ptr<TAutoAttrSet> local;
    if (hasLocal) {
        local = std::make_unique<TAutoAttrSet>();
        local->ReadFromStream(stream);
    }
    ApplyObjectRecord(record);
    FLocalAttrs = std::move(local);
}

// The target ends up with a private set exactly when the source has one.
void TGraphElement::Assign(const TVector& source) {
    const auto* src = dynamic_cast<const TGraphElement*>(&source);
    if (!src) Error(kIncompatibleClasses);
    TGraphObject::Assign(source);
    if (src->FLocalAttrs)
        LocalAttrs().Assign(*src->FLocalAttrs);
    else
        FLocalAttrs.reset();
}

void TGraphElement::Pack() {
    TGraphObject::Pack();
    if (FLocalAttrs) FLocalAttrs->Pack();
}

// --- TVertex ----------------------------------------------------------------

TVertex::TVertex(TGraph* owner) : TGraphElement(owner, owner->FVertexMap.get()) {}

// The mark lets each edge deleted below skip this vertex's list (see TEdge's destructor), so the
// list is not changed while it is walked. During FreeElements the graph deletes all elements
// itself, so nothing is unlinked here.
TVertex::~TVertex() {
    FFlags |= kBeingDestroyed;
    TGraph* g = FOwner;
    if (g->FFlags & GraphState::Clearing) return;
    // Edges leave the other ends' lists by themselves; this list is not
    // touched, as this vertex is being destroyed.
    for (int32_t i = 0; i < FIncidentEdges.GetCount(); ++i) {
        auto* e = FIncidentEdges.ItemAs<TEdge>(i);
        if (!e) continue;
        // A loop sits twice in this list, because AddEdge adds it for both ends. With [e1, L, L],
        // i = 1 nulls positions 1 and 2 before deleting L, so i = 2 is skipped instead of deleting
        // L again.
        if (e->IsLoop())
            for (int32_t j = i; j < FIncidentEdges.GetCount(); ++j)
                if (FIncidentEdges.GetItem(j) == e) FIncidentEdges.SetItem(j, nullptr);
        delete e;
    }
    // Clears root, source or sink before the vertex goes, so none of them is left pointing at it.
    g->ForgetVertex(this);
    // The stored index is used only if it still names this vertex; later vertices are renumbered
    // so that each FIndex matches its position again.
    if (FIndex >= 0 && FIndex < g->FVertices.GetCount() && g->FVertices.GetItem(FIndex) == this) {
        g->FVertices.TVector::Delete(FIndex);
        for (int32_t i = FIndex; i < g->FVertices.GetCount(); ++i) g->GetVertex(i)->FIndex = i;
    }
    g->SetState(g->FFlags & ~(GraphState::ComponentsKnown | GraphState::SeparateValid));
}

// For a loop the other end is this vertex itself.
TVertex* TVertex::Neighbour(int32_t i) const {
    return IncidentEdge(i)->OtherVertex(this);
}

// .Separate is the vertex attribute that the SeparateValid state bit defines.
int32_t TVertex::ComponentNumber() {
    FOwner->EnsureComponents();
    return GetInt32(".Separate");
}

bool TVertex::IsRoot() const {
    return FOwner->GetRoot() == this;
}

// Passing false clears the root only when this vertex is the root. Passing true gives every
// neighbour this vertex as parent, which moves the edge leading here to the front of the
// neighbour's list; loops are skipped.
void TVertex::SetAsRoot(bool root) {
    if (!root) {
        if (IsRoot()) FOwner->SetRoot(nullptr);
        return;
    }
    FOwner->SetRoot(this);
    SetBool(kHasParent, false);
    for (int32_t i = 0; i < FIncidentEdges.GetCount(); ++i) {
        TVertex* w = Neighbour(i);
        if (w != this) w->SetParent(this);
    }
}

// Convention kept by SetParent: while kHasParent is set, the first incident edge leads to the
// parent.
TVertex* TVertex::Parent() const {
    if (!GetBool(kHasParent) || FIncidentEdges.GetCount() == 0) return nullptr;
    return Neighbour(0);
}

// A null parent only clears the flag and leaves the edge order unchanged. Otherwise the first edge
// to the parent is used, or a new edge is added, which appends to this list. The edge is then
// moved to the front: edges to [a, b, p] become [p, a, b].
void TVertex::SetParent(TVertex* parent) {
    if (!parent) {
        SetBool(kHasParent, false);
        return;
    }
    int32_t at = -1;
    for (int32_t i = 0; i < FIncidentEdges.GetCount() && at < 0; ++i)
        if (Neighbour(i) == parent) at = i;
    if (at < 0) {
        FOwner->AddEdge(this, parent);
        at = FIncidentEdges.GetCount() - 1;
    }
    FIncidentEdges.Move(at, 0);
    SetBool(kHasParent, true);
}

void TVertex::Pack() {
    TGraphElement::Pack();
    FIncidentEdges.Pack();
}

// --- TEdge ------------------------------------------------------------------

TEdge::TEdge(TGraph* owner, TVertex* v1, TVertex* v2)
    : TGraphElement(owner, owner->FEdgeMap.get()), FV1(v1), FV2(v2) {}

// In a tree, the edge that is first in an end's list while that end has a parent is that end's
// parent edge, so deleting it clears the flag; only the first matching end is cleared.
TEdge::~TEdge() {
    TGraph* g = FOwner;
    if (g->FFlags & GraphState::Clearing) return;
    if (g->FFeatures & GraphFeature::Tree) {
        auto firstEdgeOf = [this](TVertex* v) {
            return v && v->FIncidentEdges.GetCount() > 0 && v->FIncidentEdges.GetItem(0) == this;
        };
        if (firstEdgeOf(FV1) && FV1->GetBool(kHasParent))
            FV1->SetBool(kHasParent, false);
        else if (firstEdgeOf(FV2) && FV2->GetBool(kHasParent))
            FV2->SetBool(kHasParent, false);
    }
    // IndexOf finds the first occurrence only; for a loop both ends are the same vertex, so the
    // two passes remove its two entries one by one.
    for (TVertex* end : {FV1, FV2}) {
        if (!end || (end->FFlags & kBeingDestroyed)) continue;
        int32_t at = end->FIncidentEdges.IndexOf(this);
        if (at >= 0) end->FIncidentEdges.Delete(at);
    }
    if (FIndex >= 0 && FIndex < g->FEdges.GetCount() && g->FEdges.GetItem(FIndex) == this) {
        g->FEdges.TVector::Delete(FIndex);
        for (int32_t i = FIndex; i < g->FEdges.GetCount(); ++i) g->GetEdge(i)->FIndex = i;
    }
    // Dropping these state bits undefines .Separate and .Ring through SetState.
    g->SetState(g->FFlags & ~(GraphState::ComponentsKnown | GraphState::SeparateValid |
                              GraphState::RingDefined));
}

void TEdge::SetWeight(double w) {
    SetFloat64(".Weight", w);
}

// Returns null when the vertex is neither end of this edge.
TVertex* TEdge::OtherVertex(const TVertex* v) const {
    if (v == FV1) return FV2;
    if (v == FV2) return FV1;
    return nullptr;
}

// --- TGraph: construction and access ----------------------------------------

TGraph::TGraph()
    : TGraphObject(nullptr), FGraphMap(std::make_unique<TAttrMap>()),
      FVertexMap(std::make_unique<TAttrMap>()), FEdgeMap(std::make_unique<TAttrMap>()) {
    // Base classes are built before members, so the graph map does not exist yet when TGraphObject
    // is constructed and is attached here instead.
    SetMap(FGraphMap.get());
}

TGraph::~TGraph() {
    FreeElements();
    ReleaseValues();
}

// While Clearing is set, element destructors return at once, so the lists are neither edited nor
// renumbered during these loops. FFlags are set directly, so no attribute is defined or undefined.
void TGraph::FreeElements() {
    FFlags |= GraphState::Clearing;
    for (int32_t i = 0; i < FEdges.GetCount(); ++i) delete GetEdge(i);
    for (int32_t i = 0; i < FVertices.GetCount(); ++i) delete GetVertex(i);
    FEdges.Clear();
    FVertices.Clear();
    FFlags &= ~GraphState::Clearing;
}

// Feature bits stay; state 0 undefines .Separate and .Ring if they were defined.
void TGraph::Clear() {
    FreeElements();
    SetState(0);
}

void TGraph::CheckVertex(const TVertex* v) const {
    // Refuses a null vertex and one that belongs to another graph.
    if (!v || v->FOwner != this) Error(kErrorInParameters);
}

TVertex* TGraph::VertexAt(int32_t index) const {
    if (index < 0 || index >= VertexCount()) Error(kIndexOutOfBounds, index);
    return GetVertex(index);
}

// The unique_ptr frees the vertex if adding it to the list throws; the returned index becomes its
// position.
TVertex* TGraph::AddVertex() {
    SetState(FFlags & ~(GraphState::ComponentsKnown | GraphState::SeparateValid));
    auto v = std::unique_ptr<TVertex>(new TVertex(this));
    v->FIndex = FVertices.Add(v.get());
    return v.release();
}

void TGraph::AddVertices(int32_t n) {
    // The sum is taken in 64 bits and capped at INT32_MAX, so it cannot overflow; capacity is set
    // once instead of growing on each add.
    int64_t target = int64_t{FVertices.GetCount()} + n;
    FVertices.SetCapacity(static_cast<int32_t>(std::min<int64_t>(target, INT32_MAX)));
    for (int32_t i = 0; i < n; ++i) AddVertex();
}

// Both ends are checked before anything changes. A loop, where a equals b, enters a's list twice.
TEdge* TGraph::AddEdge(TVertex* a, TVertex* b) {
    CheckVertex(a);
    CheckVertex(b);
    SetState(FFlags &
             ~(GraphState::ComponentsKnown | GraphState::SeparateValid | GraphState::RingDefined));
    auto e = std::unique_ptr<TEdge>(new TEdge(this, a, b));
    e->FIndex = FEdges.Add(e.get());
    TEdge* edge = e.release();
    a->FIncidentEdges.Add(edge);
    b->FIncidentEdges.Add(edge);
    return edge;
}

TEdge* TGraph::AddEdgeByIndex(int32_t i, int32_t j) {
    return AddEdge(VertexAt(i), VertexAt(j));
}

// Takes consecutive pairs of vertex indices. With 5 entries high is 4, so i takes the values 0 and
// 2, giving two edges, and pairs[4] is ignored; an empty span gives high -1 and adds nothing.
void TGraph::AddEdges(std::span<const int32_t> pairs) {
    auto high = static_cast<int64_t>(pairs.size()) - 1;
    for (int64_t i = 0; i + 1 <= high; i += 2) AddEdgeByIndex(pairs[i], pairs[i + 1]);
}

// --- Attributes, features and state ----------------------------------------

int32_t TGraph::DefineVertexAttr(std::string_view name, uint8_t type) {
    // A negative offset means no slot was laid out. On success every existing vertex's new slot is
    // zeroed as far as it lies inside that vertex's record.
    int32_t offset = FVertexMap->Define(name, type);
    if (offset >= 0)
        for (int32_t i = 0; i < VertexCount(); ++i)
            GetVertex(i)->ZeroBytes(offset, AttrTypeSize(type));
    return offset;
}

bool TGraph::UndefineVertexAttr(std::string_view name) {
    return FVertexMap->Undefine(name);
}

int32_t TGraph::DefineEdgeAttr(std::string_view name, uint8_t type) {
    int32_t offset = FEdgeMap->Define(name, type);
    if (offset >= 0)
        for (int32_t i = 0; i < EdgeCount(); ++i) GetEdge(i)->ZeroBytes(offset, AttrTypeSize(type));
    return offset;
}

bool TGraph::UndefineEdgeAttr(std::string_view name) {
    return FEdgeMap->Undefine(name);
}

int32_t TGraph::DefineGraphAttr(std::string_view name, uint8_t type) {
    int32_t offset = FGraphMap->Define(name, type);
    if (offset >= 0) ZeroBytes(offset, AttrTypeSize(type));
    return offset;
}

// Only transitions matter: a bit that turns on defines its attribute, and one that turns off
// undefines it. Bits without an attribute are just stored.
void TGraph::SetState(uint8_t flags) {
    uint8_t old = FFlags;
    auto on = [&](uint8_t bit) { return (flags & bit) && !(old & bit); };
    auto off = [&](uint8_t bit) { return !(flags & bit) && (old & bit); };
    if (on(GraphState::SeparateValid)) DefineVertexAttr(".Separate", AttrType::Int32);
    if (off(GraphState::SeparateValid)) UndefineVertexAttr(".Separate");
    if (on(GraphState::RingDefined)) DefineEdgeAttr(".Ring", AttrType::Bool);
    if (off(GraphState::RingDefined)) UndefineEdgeAttr(".Ring");
    FFlags = flags;
}

// Handles one feature bit, and only if it changed: it defines that feature's attributes when the
// bit is now on and undefines them when it is off. Changing Directed either way undefines .Ring by
// dropping RingDefined.
void TGraph::ApplyFeatureBit(uint8_t changed, uint8_t on, uint8_t bit) {
    if (!(changed & bit)) return;
    bool set = (on & bit) != 0;
    auto vertexAttr = [&](const char* name, uint8_t type) {
        set ? (void)DefineVertexAttr(name, type) : (void)UndefineVertexAttr(name);
    };
    auto edgeAttr = [&](const char* name, uint8_t type) {
        set ? (void)DefineEdgeAttr(name, type) : (void)UndefineEdgeAttr(name);
    };
    auto graphAttr = [&](const char* name, uint8_t type) {
        set ? (void)DefineGraphAttr(name, type) : (void)FGraphMap->Undefine(name);
    };
    switch (bit) {
    case GraphFeature::Directed:
        SetState(FFlags & ~GraphState::RingDefined);
        break;
    case GraphFeature::Tree:
        graphAttr(kRoot, AttrType::Pointer);
        vertexAttr(kHasParent, AttrType::Bool);
        break;
    case GraphFeature::Network:
        graphAttr(kSource, AttrType::Pointer);
        graphAttr(kSink, AttrType::Pointer);
        edgeAttr(".MaxFlow", AttrType::Float64);
        edgeAttr(".Flow", AttrType::Float64);
        break;
    case GraphFeature::Weighted:
        edgeAttr(".Weight", AttrType::Float64);
        break;
    case GraphFeature::Geom2D:
        vertexAttr(".X", AttrType::Float64);
        vertexAttr(".Y", AttrType::Float64);
        break;
    case GraphFeature::Geom3D:
        vertexAttr(".Z", AttrType::Float64);
        break;
    }
}

// Network brings Directed and Geom3D brings Geom2D, so Directed cannot be dropped while Network
// stays on. The 8-bit loop ends when bit goes from 32 to 64.
void TGraph::SetFeatures(uint8_t features) {
    if (features == FFeatures) return;
    if (features & GraphFeature::Network) features |= GraphFeature::Directed;
    if (features & GraphFeature::Geom3D) features |= GraphFeature::Geom2D;
    uint8_t changed = features ^ FFeatures;
    for (uint8_t bit = 1; bit <= 32; bit <<= 1) ApplyFeatureBit(changed, features, bit);
    FFeatures = features;
}

TVertex* TGraph::GetRoot() const {
    // .Root is a Pointer attribute of the graph's own record, defined by the Tree feature.
    return static_cast<TVertex*>(GetPointer(kRoot));
}

void TGraph::SetRoot(TVertex* v) {
    SetPointer(kRoot, v);
}

TVertex* TGraph::GetNwSource() const {
    return static_cast<TVertex*>(GetPointer(kSource));
}

void TGraph::SetNwSource(TVertex* v) {
    SetPointer(kSource, v);
}

TVertex* TGraph::GetNwSink() const {
    return static_cast<TVertex*>(GetPointer(kSink));
}

void TGraph::SetNwSink(TVertex* v) {
    SetPointer(kSink, v);
}

// A freed vertex must not stay behind as the root, source or sink.
void TGraph::ForgetVertex(const TVertex* v) {
    // The type check skips names whose feature is off, since their attribute is not defined then.
    for (const char* name : {kRoot, kSource, kSink})
        if (FGraphMap->TypeOf(name) == AttrType::Pointer && GetPointer(name) == v)
            SetPointer(name, nullptr);
}

// --- Stream form, Assign, Pack ---------------------------------------------

void TGraph::WriteToStream(TVStream& stream) const {
    // Layout: the three maps, the graph's own record, the features byte, the vertex count and each
    // vertex, then the edge count and for each edge its two end indices and its record, then the
    // root index for Tree and the source and sink indices for Network, with -1 for null.
    FGraphMap->WriteToStream(stream);
    FVertexMap->WriteToStream(stream);
    FEdgeMap->WriteToStream(stream);
    TGraphObject::WriteToStream(stream);
    stream.WriteByte(FFeatures);
    stream.WriteInt32(VertexCount());
    for (int32_t i = 0; i < VertexCount(); ++i) GetVertex(i)->WriteToStream(stream);
    stream.WriteInt32(EdgeCount());
    for (int32_t i = 0; i < EdgeCount(); ++i) {
        const TEdge* e = GetEdge(i);
        stream.WriteInt32(e->V1() ? e->V1()->Index() : -1);
        stream.WriteInt32(e->V2() ? e->V2()->Index() : -1);
        e->WriteToStream(stream);
    }
    auto index = [](const TVertex* v) { return v ? v->Index() : -1; };
    if (FFeatures & GraphFeature::Tree) stream.WriteInt32(index(GetRoot()));
    if (FFeatures & GraphFeature::Network) {
        stream.WriteInt32(index(GetNwSource()));
        stream.WriteInt32(index(GetNwSink()));
    }
}

void TGraph::ReadFromStream(TVStream& stream) {
    // Read into a scratch graph: a damaged stream leaves this graph as it was.
    TGraph g;
    // The maps come first, because every record read after them is laid out by them.
    g.FGraphMap->ReadFromStream(stream);
    g.FVertexMap->ReadFromStream(stream);
    g.FEdgeMap->ReadFromStream(stream);
    TObjectRecord record(g.FGraphMap.get());
    g.ReadObjectRecord(stream, record);
    g.ApplyObjectRecord(record);
    uint8_t features = stream.ReadByte();
    // Above 63 some bit is outside the six known features.
    if (features > kAllFeatures) Error(kWrongStreamFormat);
    g.SetFeatures(features);
    int32_t n = stream.ReadInt32();
    if (n < 0) Error(kWrongStreamFormat);
    // The least a vertex takes: record length, flags, Temp, private-set flag.
    const int64_t vertexBytes = 4 + 1 + sizeof(std::intptr_t) + 1;
    // A vertex count too large for what is left in the stream fails here, before n vertices are
    // created; on a 64-bit build each vertex needs at least 4+1+8+1 = 14 bytes, and the product is
    // taken in 64 bits.
    stream.CheckRemaining(n * vertexBytes);
    g.AddVertices(n);
    for (int32_t i = 0; i < n; ++i) g.GetVertex(i)->ReadFromStream(stream);
    int32_t m = stream.ReadInt32();
    if (m < 0) Error(kWrongStreamFormat);
    // Each edge needs its two 4-byte end indices plus the same minimum as a vertex.
    stream.CheckRemaining(m * (8 + vertexBytes));
    // End indices must name a vertex already read, in [0, n).
    auto vertexAt = [&](int32_t index) -> TVertex* {
        if (index < 0 || index >= n) Error(kWrongStreamFormat);
        return g.GetVertex(index);
    };
    for (int32_t i = 0; i < m; ++i) {
        TVertex* a = vertexAt(stream.ReadInt32());
        TVertex* b = vertexAt(stream.ReadInt32());
        g.AddEdge(a, b)->ReadFromStream(stream);
    }
    // -1 stands for no vertex; any other index must be valid.
    auto optionalVertex = [&](int32_t index) { return index == -1 ? nullptr : vertexAt(index); };
    // The root and network ends lengthen the graph's own record to their
    // attributes: what that adds to the written form counts against the
    // stream as its read gaps did, so the graph written here reads back.
    const int64_t unstreamed = g.UnstreamedBytes();
    if (g.FFeatures & GraphFeature::Tree) g.SetRoot(optionalVertex(stream.ReadInt32()));
    if (g.FFeatures & GraphFeature::Network) {
        g.SetNwSource(optionalVertex(stream.ReadInt32()));
        g.SetNwSink(optionalVertex(stream.ReadInt32()));
    }
    stream.ChargeUnstreamed(g.UnstreamedBytes() - unstreamed);
    // Component numbers and counts are not part of the form.
    g.SetState(record.Flags & GraphState::RingDefined);
    TakeFrom(g);
}

// Clear and ReleaseValues run before the swap, so the scratch graph receives nothing that still
// needs freeing. The maps are swapped rather than replaced, so this graph's old maps are freed
// with the scratch graph. Features are copied directly, since the swapped maps already hold the
// feature attributes. Zeroing the other graph's flags and features, together with its emptied
// lists, leaves its destructor nothing to free but the old maps and record.
void TGraph::TakeFrom(TGraph& other) {
    Clear();
    ReleaseValues();
    SwapWith(other); // own values and their map registration
    std::swap(FGraphMap, other.FGraphMap);
    std::swap(FVertexMap, other.FVertexMap);
    std::swap(FEdgeMap, other.FEdgeMap);
    FVertices.Assign(other.FVertices);
    FEdges.Assign(other.FEdges);
    other.FVertices.Clear();
    other.FEdges.Clear();
    for (int32_t i = 0; i < VertexCount(); ++i) GetVertex(i)->FOwner = this;
    for (int32_t i = 0; i < EdgeCount(); ++i) GetEdge(i)->FOwner = this;
    FFeatures = other.FFeatures;
    FFlags = other.FFlags;
    FConnected = other.FConnected;
    FComponentCount = other.FComponentCount;
    Temp = other.Temp;
    other.FFlags = 0;
    other.FFeatures = 0;
}

// A round trip through a memory stream makes a deep copy with its own maps. Pointer and AutoFree
// attributes come back nil, as in any stream read, while root, source and sink survive because
// they travel as vertex indices.
void TGraph::Assign(const TVector& source) {
    const auto* src = dynamic_cast<const TGraph*>(&source);
    if (!src) Error(kIncompatibleClasses);
    if (src == this) return;
    TVMemStream stream;
    src->WriteToStream(stream);
    stream.Seek(0);
    ReadFromStream(stream);
}

// Packs every element and then both element lists.
void TGraph::Pack() {
    TGraphObject::Pack();
    for (int32_t i = 0; i < VertexCount(); ++i) GetVertex(i)->Pack();
    for (int32_t i = 0; i < EdgeCount(); ++i) GetEdge(i)->Pack();
    FVertices.Pack();
    FEdges.Pack();
}

} // namespace arv::graphlib
