/*
 * Loads swaying textured polygons from XML and runs them as one global list. Load opens the file
 * through OpenResourceStream and has ReadPolygon fill each polygon, which Create has already
 * appended to gPolyAnimList. UpdateAnim turns the phase of every point into a position and
 * rebuilds the vertex arrays; DrawAnim hands those arrays to DrawTexturedPoly for one layer.
 * Drawing uses what the last Update left, so a polygon that was never updated draws nothing.
 */
#include "framework/effects/poly_anim.h"

#include <cmath>

#include "framework/core/geometry.h"
#include "framework/resources/archive.h"
#include "framework/core/graphics_state.h"
#include "framework/text/log.h"
#include "framework/resources/res_manager.h"
#include "framework/effects/textured_poly.h"
#include "framework/text/xml.h"
#include "platform/files.h"

std::shared_ptr<TList<TPolyAnim>> gPolyAnimList;

namespace {

// The element itself and every sibling after it.
template <class Fn>
void FromFirstNamed(const nxXMLnodePtr& parent, const std::string& tag, Fn fn) {
    if (!parent) return;
    // The tag only picks the starting child: siblings after it go to fn whatever their own tag is.
    // The tag argument must be lower-case, since it is compared with the lowered name.
    nxXMLnodePtr node = parent->firstchild;
    while (node && LowerCase(node->Tag) != tag) node = XMLNextNode(node);
    for (; node; node = XMLNextNode(node)) fn(node);
}

void ReadPolygon(const nxXMLnodePtr& e) {
    TPolyAnimPtr poly = TPolyAnim::Create();
    std::string image = XMLGetPathAttr(e, "Image/", "value", "0");
    // Without a resource manager Image stays null, and DrawTexturedPoly then draws nothing.
    if (gResManager) poly->Image = gResManager->GetImage(image);
    poly->x = XMLGetPathAttrFloat(e, "Pos/", "x", 0);
    poly->y = XMLGetPathAttrFloat(e, "Pos/", "y", 0);
    poly->layer = XMLGetPathAttrInt(e, "Pos/", "layer", 0);
    FromFirstNamed(e, "point", [&](const nxXMLnodePtr& p) {
        TPointPtr pt = poly->AddPoint(TPoint::Create());
        // Rest positions are whole pixels: a fractional value is cut.
        pt->ox = static_cast<float>(XMLGetPathAttrInt(p, "Pos/", "x", 0));
        pt->oy = static_cast<float>(XMLGetPathAttrInt(p, "Pos/", "y", 0));
        pt->x = pt->ox;
        pt->y = pt->oy;
        pt->u = XMLGetPathAttrFloat(p, "Tex/", "u", 0);
        pt->v = XMLGetPathAttrFloat(p, "Tex/", "v", 0);
        pt->scale = TVector(XMLGetPathAttrFloat(p, "Amp/", "x", 0), XMLGetPathAttrFloat(p, "Amp/", "y", 0));
        pt->anim_speed = XMLGetPathAttrFloat(p, "Anim/", "speed", 0);
        pt->angle = XMLGetPathAttrFloat(p, "Anim/", "angle", 0);
    });
}

}  // namespace

TPointPtr TPoint::Create() { return std::make_shared<TPoint>(); }

void TPoint::Update(float dt) {
    x = ox + velocity.x;
    y = oy + velocity.y;
}

void TPolyAnim::Load(const std::string& path) {
    TStreamPtr s = OpenResourceStream(path);
    if (!s) {
        LogWrite("Polygon animation not found: " + path, LOG_ERROR);
        return;
    }
    nxXMLnodePtr root;
    try {
        root = XMLLoad(*s);
    } catch (const TStreamError&) {
        root = nullptr;
    }
    // Closed before root is checked, so a file that fails to parse releases its stream too.
    CloseStream(s);
    if (!root) {
        LogWrite("Polygon animation " + path + ": no polygons in the file", LOG_ERROR);
        return;
    }
    FromFirstNamed(root, "poly", ReadPolygon);
}

TPolyAnimPtr TPolyAnim::Create() {
    if (!gPolyAnimList) gPolyAnimList = std::make_shared<TList<TPolyAnim>>();
    auto poly = std::make_shared<TPolyAnim>();
    gPolyAnimList->AddLast(poly);
    return poly;
}

void TPolyAnim::UpdateAnim(float dt) {
    if (!gPolyAnimList) return;
    for (const auto& poly : *gPolyAnimList) poly->Update(dt);
}

void TPolyAnim::DrawAnim(int layer) {
    if (!gPolyAnimList) return;
    for (const auto& poly : *gPolyAnimList)
        if (poly->layer == layer) poly->Draw();
}

void TPolyAnim::DebugDrawAnim() {
    if (!gPolyAnimList) return;
    for (const auto& poly : *gPolyAnimList) poly->DebugDraw();
}

void TPolyAnim::ClearPoly() {
    if (!gPolyAnimList) return;
    // Points are emptied polygon by polygon because another owner may still hold one through its
    // shared pointer. The list object stays, so gPolyAnimList does not return to null here.
    for (const auto& poly : *gPolyAnimList) poly->Points.Clear();
    gPolyAnimList->Clear();
}

TPointPtr TPolyAnim::AddPoint(const TPointPtr& point) {
    Points.AddLast(point);
    return point;
}

void TPolyAnim::Update(float dt) {
    xyuv.resize(Points.Count() * 4);
    xy.resize(Points.Count() * 2);
    size_t i = 0;
    for (const auto& p : Points) {
        if (i >= Points.Count()) break;
        p->angle += p->anim_speed * dt;
        // Keeps a growing phase within one turn: with a speed of 2 and a dt of 10, 350 becomes 370
        // and wraps to 10.
        if (p->angle > 360) p->angle = std::fmod(p->angle, 360.0f);
        if (p->angle < 0) p->angle += 360;
        // With a scale of (4, 2) the offset is (4, 0) at phase 0 and (0, 2) at phase 90.
        p->velocity = TVector(std::cos(p->angle * kDegToRad) * p->scale.x,
                              std::sin(p->angle * kDegToRad) * p->scale.y);
        p->Update(dt);
        xyuv[i * 4] = p->x + x;
        xyuv[i * 4 + 1] = p->y + y;
        xyuv[i * 4 + 2] = p->u;
        xyuv[i * 4 + 3] = p->v;
        xy[i * 2] = p->x + x;
        xy[i * 2 + 1] = p->y + y;
        ++i;
    }
}

void TPolyAnim::Draw() { DrawTexturedPoly(Image, xyuv, 0, -1); }

void TPolyAnim::DebugDraw() {
    // The push and pop keep the colour, alpha, blend and scale set here from reaching whatever is
    // drawn next.
    PushGraphicsState();
    SetColor(0, 0, 200);
    SetAlpha(0.6f);
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    DrawPoly(xy);
    PopGraphicsState();
}

void ResetPolyAnimGlobals() { gPolyAnimList = nullptr; }
