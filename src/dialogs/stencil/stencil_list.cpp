/*
 * Keeps a fixed array of stencils, each a destination and a source position with a radius, and
 * searches the source positions in the image. The methods that add, sort and delete count on the
 * used entries standing without gaps from index 0. Adding or moving a stencil first searches its
 * own source, then searches again for others whose source touches its destination. For a search
 * the list is copied into a flat table, and the result is written back to the stencil's
 * parameters.
 */
#include "dialogs/stencil/stencil_list.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/mp_types.h"

// ---- records ----

QPointF CStencilHandle::Point() const {
    // The handle holds no position of its own; it reads the owner's parameters, so the two cannot
    // drift apart.
    const SStencilParams& p = m_pOwner->m_Params;
    return m_iKind == eSource ? QPointF(p.dSrcX, p.dSrcY) : QPointF(p.dDstX, p.dDstY);
}

void CStencilHandle::SetPoint(const QPointF& pt) {
    SStencilParams& p = m_pOwner->m_Params;
    if (m_iKind == eSource) {
        p.dSrcX = pt.x();
        p.dSrcY = pt.y();
    } else {
        p.dDstX = pt.x();
        p.dDstY = pt.y();
    }
}

CStencil::CStencil() {
    m_aHandles[0].m_pOwner = m_aHandles[1].m_pOwner = this;
    m_aHandles[0].m_iKind = CStencilHandle::eDestination;
    m_aHandles[1].m_iKind = CStencilHandle::eSource;
}

// The copied handles still point at the other stencil, so the owner is set again. Without that,
// the handles would refer to SortByRadius's temporary array after it is gone.
CStencil& CStencil::operator=(const CStencil& other) {
    m_bUsed = other.m_bUsed;
    m_Params = other.m_Params;
    for (int i = 0; i < 2; ++i) {
        m_aHandles[i] = other.m_aHandles[i];
        m_aHandles[i].m_pOwner = this;
    }
    return *this;
}

void CStencil::ClampToImage(int width, int height) {
    const float W = float(std::max(width, 1)), H = float(std::max(height, 1));
    SStencilParams& p = m_Params;
    const float r = std::clamp(p.fRadius, MP_STENCIL_MIN_RADIUS, MP_STENCIL_MAX_RADIUS);
    p.fRadius = r;
    // The destination's centre may lie on the last pixel, while the source below is kept a radius
    // away from the borders.
    p.dDstX = std::clamp(float(p.dDstX), 0.0f, (W - 1.0f) / W);
    p.dDstY = std::clamp(float(p.dDstY), 0.0f, (H - 1.0f) / H);
    // The radius is a fraction of the shorter side, so it is converted for the longer one. For
    // 2000 x 1000 and r = 0.025, rx is 0.0125 and ry 0.025, both 25 pixels.
    float rx = r, ry = r;
    if (W < H) ry = r * W / H;
    else rx = r * H / W;
    p.dSrcX = std::clamp(float(p.dSrcX), rx, 1.0f - rx);
    p.dSrcY = std::clamp(float(p.dSrcY), ry, 1.0f - ry);
}

float StencilRadiusToSlider(float radius) {
    // NaN passes through std::clamp unchanged, because its comparisons are false, so it must be
    // replaced first.
    if (!std::isfinite(radius)) radius = 0.025f;
    const float r = std::clamp(radius, MP_STENCIL_MIN_RADIUS, MP_STENCIL_MAX_RADIUS);
    return std::clamp((r - MP_STENCIL_MIN_RADIUS) / 0.041f, 0.0f, 1.0f);
}

float StencilSliderToRadius(float position) {
    if (!std::isfinite(position)) position = 0.0f;
    return std::clamp(MP_STENCIL_MIN_RADIUS + 0.041f * std::clamp(position, 0.0f, 1.0f), MP_STENCIL_MIN_RADIUS,
                      MP_STENCIL_MAX_RADIUS);
}

// ---- list ----

void CStencilList::SetImage(const uint16_t* image, int width, int height) {
    // Only the pointer is stored, so the pixels must stay valid while the list may search them. A
    // null image sets the size to 0.
    m_pImage = image;
    m_iWidth = image ? width : 0;
    m_iHeight = image ? height : 0;
}

int CStencilList::CountUsed() const {
    int n = 0;
    for (const CStencil& s : m_aStencils) n += s.m_bUsed ? 1 : 0;
    return n;
}

const SStencilParams& CStencilList::Get(int index) const {
    if (index >= 0 && index < kPositions && m_aStencils[index].m_bUsed) return m_aStencils[index].m_Params;
    // The fallback is shared and reset on each such call, so callers can read defaults without
    // testing the index.
    m_Fallback = SStencilParams();
    return m_Fallback;
}

// Stores the values at exactly this index, without a search, a sort or a call of Changed().
void CStencilList::Set(int index, const SStencilParams& in) {
    if (index < 0 || index >= kPositions) return;
    SStencilParams p = in;
    const SStencilParams d;
    // Project values arrive unchecked: a value that is no number takes the
    // default, everything else is clamped.
    auto finite = [&](auto& v, auto def, const char* name) {
        if (std::isfinite(v)) return;
        kf::log::write("CStencilList::Set() -> stencil %d: %s is no number; the default is used\n", index, name);
        v = def;
    };
    finite(p.fRadius, d.fRadius, "radius");
    finite(p.fOpacity, d.fOpacity, "opacity");
    finite(p.dDstX, d.dDstX, "dstx");
    finite(p.dDstY, d.dDstY, "dsty");
    finite(p.dSrcX, d.dSrcX, "srcx");
    finite(p.dSrcY, d.dSrcY, "srcy");
    p.fOpacity = std::clamp(p.fOpacity, 0.0f, 1.0f);
    CStencil& s = m_aStencils[index];
    s.m_Params = p;
    s.m_bUsed = true;
    s.ClampToImage(HasImage() ? m_iWidth : 1, HasImage() ? m_iHeight : 1);
    // Clamping to 1 x 1 limits the destination to (1 - 1) / 1 = 0, so the position is taken again
    // from p, which still holds it.
    if (!HasImage()) {
        // Without an image only the image-free part of the clamp applies.
        s.m_Params.dDstX = std::clamp(p.dDstX, 0.0, 1.0);
        s.m_Params.dDstY = std::clamp(p.dDstY, 0.0, 1.0);
    }
}

void CStencilList::ClearAll() {
    for (CStencil& s : m_aStencils) {
        s.m_bUsed = false;
        s.m_Params = SStencilParams();
        s.ClearHandles();
    }
}

// Skipped entries leave no empty row, so a row number equals the stencil's index only while
// nothing before it is skipped. FindBestMatch relies on that equality.
SStencilTable CStencilList::BuildTable() const {
    SStencilTable t;
    for (const CStencil& s : m_aStencils) {
        if (!s.m_bUsed) continue;
        const SStencilParams& p = s.m_Params;
        if (!std::isfinite(p.fRadius) || !std::isfinite(p.dDstX) || !std::isfinite(p.dDstY) ||
            !std::isfinite(p.dSrcX) || !std::isfinite(p.dSrcY))
            continue;
        const uint32_t i = t.count++;
        t.dstx[i] = std::clamp(float(p.dDstX), 0.0f, 1.0f);
        t.dsty[i] = std::clamp(float(p.dDstY), 0.0f, 1.0f);
        t.srcx[i] = std::clamp(float(p.dSrcX), 0.0f, 1.0f);
        t.srcy[i] = std::clamp(float(p.dSrcY), 0.0f, 1.0f);
        t.radius[i] = std::clamp(p.fRadius, MP_STENCIL_MIN_RADIUS, MP_STENCIL_MAX_RADIUS);
    }
    return t;
}

int CStencilList::Selected() const {
    for (int i = 0; i < kPositions; ++i)
        if (m_aStencils[i].m_bUsed && m_aStencils[i].HasSelected()) return i;
    return -1;
}

int CStencilList::Hovered() const {
    for (int i = 0; i < kPositions; ++i)
        if (m_aStencils[i].m_bUsed && m_aStencils[i].HasHovered()) return i;
    return -1;
}

void CStencilList::ClearSelection() {
    for (CStencil& s : m_aStencils)
        if (s.m_bUsed) s.m_aHandles[0].m_bSelected = s.m_aHandles[1].m_bSelected = false;
}

void CStencilList::Select(int index) {
    ClearSelection();
    if (index < 0 || index >= kPositions || !m_aStencils[index].m_bUsed) return;
    m_aStencils[index].Destination().m_bSelected = true;
}

int CStencilList::AddStencilAt(const QPointF& point, const SStencilParams& tmpl) {
    const int n = CountUsed();
    // A full list stays unchanged and the result is kPositions, which is not a valid index.
    if (n >= kPositions) return n;
    CStencil& s = m_aStencils[n];
    s.m_bUsed = true;
    s.m_Params = SStencilParams();
    s.m_Params.bFindBestMatch = tmpl.bFindBestMatch;
    s.m_Params.fRadius = tmpl.fRadius;
    s.m_Params.fOpacity = tmpl.fOpacity;
    s.m_Params.dDstX = point.x();
    s.m_Params.dDstY = point.y();
    // The image centre remains the source when no search runs or the search fails.
    s.m_Params.dSrcX = 0.5;
    s.m_Params.dSrcY = 0.5;
    s.ClearHandles();
    // Both calls use index n, so they must come before the sort, which can move the stencil.
    FindBestMatch(n);
    RematchOverlapping(n);
    // The ordering may move the new stencil; the caller goes on with it
    // wherever it now stands.
    const int at = SortByRadius(n);
    Select(at);
    return at;
}

void CStencilList::DeleteSelected() {
    const int a = Selected();
    if (a < 0) return;
    // Closes the gap by moving the later entries down one place. Handles are cleared, not moved,
    // so no old selection or hover lands on a neighbour.
    for (int b = a; b < kPositions - 1; ++b) {
        m_aStencils[b].m_bUsed = m_aStencils[b + 1].m_bUsed;
        m_aStencils[b].m_Params = m_aStencils[b + 1].m_Params;
        m_aStencils[b].ClearHandles();
    }
    CStencil& last = m_aStencils[kPositions - 1];
    last.m_bUsed = false;
    last.m_Params = SStencilParams();
    last.ClearHandles();
    int pos = a;
    for (int tries = 0; tries < kPositions; ++tries) {
        // Selects the nearest used entry before the deleted one. After deleting index 0 the walk
        // wraps to the end and comes down to the last used entry; if the list is now empty, the
        // bounded loop leaves nothing selected.
        pos = (pos >= 1 && pos <= kPositions) ? pos - 1 : kPositions - 1;
        ClearSelection();
        if (m_aStencils[pos].m_bUsed) {
            m_aStencils[pos].Destination().m_bSelected = true;
            break;
        }
    }
    Changed();
}

void CStencilList::SelectOther(bool next) {
    int pos = Selected();
    for (int tries = 0; tries < kPositions; ++tries) {
        // With nothing selected pos starts at -1, so next begins at index 0 and previous wraps to
        // the end. Unused places are stepped over, and a lone stencil is selected again.
        pos += next ? 1 : -1;
        ClearSelection();
        if (pos < 0 || pos >= kPositions) pos = next ? 0 : kPositions - 1;
        if (m_aStencils[pos].m_bUsed) {
            m_aStencils[pos].Destination().m_bSelected = true;
            m_aStencils[pos].Source().m_bSelected = false;
            return;
        }
    }
}

void CStencilList::MoveSelected(int dx, int dy) {
    const int s = Selected();
    if (s < 0) return;
    if (m_iWidth > 0 && m_iHeight > 0) {
        // Mouse pixels become fractions of the image: 10 pixels in a width of 2000 add 0.005.
        // Without an image nothing moves.
        m_aStencils[s].m_Params.dDstX += double(dx) / double(m_iWidth);
        m_aStencils[s].m_Params.dDstY += double(dy) / double(m_iHeight);
    }
    if (m_aStencils[s].m_bUsed) {
        FindBestMatch(s);
        RematchOverlapping(s);
    }
}

void CStencilList::FindBestMatch(int index) {
    if (index < 0 || index >= kPositions || !m_aStencils[index].m_bUsed || !HasImage() ||
        !m_aStencils[index].m_Params.bFindBestMatch)
        return;
    const SStencilTable t = BuildTable();
    if (uint32_t(index) >= t.count) return;
    float x = -1.0f, y = -1.0f;
    const int rc = MP_StencilFindBestMatch(int(t.count), index, t.dstx, t.dsty, t.radius, m_iWidth, m_iHeight,
                                           m_pImage, &x, &y);
    SStencilParams& p = m_aStencils[index].m_Params;
    if (rc == MP_SUCCESS) {
        p.dSrcX = x;
        p.dSrcY = y;
    } else {
        // A failed search keeps the old source and switches the matching off for this stencil, so
        // later calls return early until the flag is set again.
        p.bFindBestMatch = false;
    }
    m_aStencils[index].m_bUsed = true;
    Changed();
}

void CStencilList::RematchOverlapping(int index) {
    if (index < 0 || index >= kPositions || !m_aStencils[index].m_bUsed) return;
    // The view shows the image at its own aspect ratio, so touching on the
    // screen is touching in image pixels.
    const double W = std::max(m_iWidth, 1), H = std::max(m_iHeight, 1), S = std::min(W, H);
    for (int i = 0; i < kPositions; ++i) {
        if (i == index || !m_aStencils[i].m_bUsed) continue;
        const SStencilParams& a = m_aStencils[index].m_Params;
        const SStencilParams& b = m_aStencils[i].m_Params;
        // Compares this stencil's destination with the other's source. At 2000 x 1000 two radii of
        // 0.025 reach 50 pixels, so an x distance of 0.02, 40 pixels, touches when y is equal.
        const double dx = (b.dSrcX - a.dDstX) * W, dy = (b.dSrcY - a.dDstY) * H;
        if (std::sqrt(dx * dx + dy * dy) <= (double(a.fRadius) + double(b.fRadius)) * S) FindBestMatch(i);
    }
}

// Orders from the largest radius to the smallest; equal radii keep their order. Radii 0.02, 0.04,
// 0.03 with track 2 give the order 1, 2, 0 and return 1. A track outside the used entries returns
// -1.
int CStencilList::SortByRadius(int track) {
    const int n = CountUsed();
    int order[kPositions];
    for (int i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order, order + n, [&](int a, int b) {
        return m_aStencils[a].m_Params.fRadius > m_aStencils[b].m_Params.fRadius;
    });
    // Sorting goes through a second array because copying in place would overwrite entries still
    // to be read.
    CStencil sorted[kPositions];
    int moved = -1;
    for (int i = 0; i < n; ++i) {
        sorted[i] = m_aStencils[order[i]];
        if (order[i] == track) moved = i;
    }
    for (int i = 0; i < n; ++i) m_aStencils[i] = sorted[i];
    return moved;
}

// Call it with an image set: at size 0 ClampToImage works with 1 x 1 and would pull the
// destinations to 0, 0.
void CStencilList::ClampAllToImage() {
    for (CStencil& s : m_aStencils)
        if (s.m_bUsed) s.ClampToImage(m_iWidth, m_iHeight);
}
