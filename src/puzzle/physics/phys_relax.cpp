// The relaxation of a step: the links' rows, ordered in waves of rows that
// share no particle, and the passes over them.
#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "puzzle/physics/phys_engine.h"

uint32_t TPhysEngine::FindRelaxSlot(TPhysEngine_Particle* p) {
    const uint32_t s = p->slot_;
    if (s < relaxWho_.size() && relaxWho_[s] == p) return s;
    // A link may reach a particle this world does not list (made with
    // another world's particle): it gets an entry of its own, and is held
    // until its correction is written back, even if the link lets go.
    relaxKeep_.push_back(p->shared_from_this());
    p->slot_ = static_cast<uint32_t>(relaxWho_.size());
    relaxWho_.push_back(p);
    relax_.push_back({p->x, p->y, p->tx, p->ty, p->mass, p->inactive});
    return p->slot_;
}

bool TPhysEngine::RelaxLink(uint32_t k) {
    const TWaveRows& w = wave_;
    TRelaxEnd& a = relax_[w.a[k]];
    TRelaxEnd& b = relax_[w.b[k]];
    if (a.inactive != 0 && b.inactive != 0) return false;
    const float dx = (b.x + b.tx) - (a.x + a.tx);
    const float dy = (b.y + b.ty) - (a.y + a.ty);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) return false;
    const float length = w.length[k];
    if (d >= 1.6f * length) Overstretched(k);
    const uint8_t f = w.flags[k];
    const bool correct = (f & TWaveRows::kAlways) != 0 || ((f & TWaveRows::kPull) != 0 && d > length) ||
                         ((f & TWaveRows::kPush) != 0 && d < length);
    const float massSum = a.mass + b.mass;
    // Two massless ends share nothing: neither moves.
    if (correct && massSum != 0) {
        // Each end moves by its own mass's share of the error (the
        // heavier end moves more); the shapes are tuned to this.
        const float s = w.stiffness[k] * (d - length) / (d * massSum);
        a.tx += dx * a.mass * s;
        a.ty += dy * a.mass * s;
        b.tx -= dx * b.mass * s;
        b.ty -= dy * b.mass * s;
    }
    return (f & TWaveRows::kTemporary) != 0 && d - length > 4.5f;
}

#ifdef __SSE2__
inline __attribute__((always_inline)) uint32_t TPhysEngine::RelaxFour(uint32_t k) {
    // RelaxLink for four rows sharing no particle, lane by lane the same
    // float operations; a lane that RelaxLink would leave alone keeps its
    // ends' corrections as they were.
    const TWaveRows& w = wave_;
    TRelaxEnd* const E = relax_.data();
    TRelaxEnd* const a0 = &E[w.a[k]];
    TRelaxEnd* const a1 = &E[w.a[k + 1]];
    TRelaxEnd* const a2 = &E[w.a[k + 2]];
    TRelaxEnd* const a3 = &E[w.a[k + 3]];
    TRelaxEnd* const b0 = &E[w.b[k]];
    TRelaxEnd* const b1 = &E[w.b[k + 1]];
    TRelaxEnd* const b2 = &E[w.b[k + 2]];
    TRelaxEnd* const b3 = &E[w.b[k + 3]];
    // x, y, tx, ty of the four ends, turned into one register per field;
    // then mass and the idle flag alike.
    __m128 ax = _mm_loadu_ps(&a0->x), ay = _mm_loadu_ps(&a1->x);
    __m128 atx = _mm_loadu_ps(&a2->x), aty = _mm_loadu_ps(&a3->x);
    _MM_TRANSPOSE4_PS(ax, ay, atx, aty);
    __m128 bx = _mm_loadu_ps(&b0->x), by = _mm_loadu_ps(&b1->x);
    __m128 btx = _mm_loadu_ps(&b2->x), bty = _mm_loadu_ps(&b3->x);
    _MM_TRANSPOSE4_PS(bx, by, btx, bty);
    auto tail = [](const TRelaxEnd* e) {
        return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&e->mass));
    };
    const __m128 a01 = _mm_unpacklo_ps(tail(a0), tail(a1)), a23 = _mm_unpacklo_ps(tail(a2), tail(a3));
    const __m128 b01 = _mm_unpacklo_ps(tail(b0), tail(b1)), b23 = _mm_unpacklo_ps(tail(b2), tail(b3));
    const __m128 am = _mm_movelh_ps(a01, a23), bm = _mm_movelh_ps(b01, b23);
    const __m128i zeroi = _mm_setzero_si128();
    // Set where the end is not idle.
    const __m128i busyA = _mm_cmpeq_epi32(_mm_castps_si128(_mm_movehl_ps(a23, a01)), zeroi);
    const __m128i busyB = _mm_cmpeq_epi32(_mm_castps_si128(_mm_movehl_ps(b23, b01)), zeroi);
    // The four rows' flag bytes, each widened to its lane; a flag's mask
    // is set where its bit is.
    int32_t bytes;
    std::memcpy(&bytes, &w.flags[k], sizeof bytes);
    const __m128i flags = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zeroi), zeroi);
    auto mask = [&](int bit) {
        const __m128i b = _mm_set1_epi32(bit);
        return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(flags, b), b));
    };
    const __m128 active = _mm_and_ps(mask(TWaveRows::kLive), _mm_castsi128_ps(_mm_or_si128(busyA, busyB)));
    const __m128 len = _mm_loadu_ps(&w.length[k]);

    const __m128 dx = _mm_sub_ps(_mm_add_ps(bx, btx), _mm_add_ps(ax, atx));
    const __m128 dy = _mm_sub_ps(_mm_add_ps(by, bty), _mm_add_ps(ay, aty));
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
    const __m128 zero = _mm_setzero_ps();
    // A length of exactly 0 does nothing; one that is not a number goes on.
    const __m128 met = _mm_andnot_ps(_mm_cmpeq_ps(d, zero), active);
    const int far = _mm_movemask_ps(_mm_and_ps(met, _mm_cmpge_ps(d, _mm_mul_ps(_mm_set1_ps(1.6f), len))));
    for (int lane = far; lane != 0; lane &= lane - 1) Overstretched(k + static_cast<uint32_t>(__builtin_ctz(lane)));
    const __m128 correct =
        _mm_or_ps(mask(TWaveRows::kAlways), _mm_or_ps(_mm_and_ps(mask(TWaveRows::kPull), _mm_cmpgt_ps(d, len)),
                                                      _mm_and_ps(mask(TWaveRows::kPush), _mm_cmplt_ps(d, len))));
    const __m128 massSum = _mm_add_ps(am, bm);
    const __m128 move = _mm_and_ps(_mm_and_ps(met, correct), _mm_cmpneq_ps(massSum, zero));
    if (_mm_movemask_ps(move) != 0) {
        const __m128 stiff = _mm_loadu_ps(&w.stiffness[k]);
        const __m128 s = _mm_div_ps(_mm_mul_ps(stiff, _mm_sub_ps(d, len)), _mm_mul_ps(d, massSum));
        auto pick = [&](__m128 moved, __m128 kept) {
            return _mm_or_ps(_mm_and_ps(move, moved), _mm_andnot_ps(move, kept));
        };
        atx = pick(_mm_add_ps(atx, _mm_mul_ps(_mm_mul_ps(dx, am), s)), atx);
        aty = pick(_mm_add_ps(aty, _mm_mul_ps(_mm_mul_ps(dy, am), s)), aty);
        btx = pick(_mm_sub_ps(btx, _mm_mul_ps(_mm_mul_ps(dx, bm), s)), btx);
        bty = pick(_mm_sub_ps(bty, _mm_mul_ps(_mm_mul_ps(dy, bm), s)), bty);
        // Back end by end: tx and ty side by side.
        const __m128 alo = _mm_unpacklo_ps(atx, aty), ahi = _mm_unpackhi_ps(atx, aty);
        const __m128 blo = _mm_unpacklo_ps(btx, bty), bhi = _mm_unpackhi_ps(btx, bty);
        _mm_storel_pi(reinterpret_cast<__m64*>(&a0->tx), alo);
        _mm_storeh_pi(reinterpret_cast<__m64*>(&a1->tx), alo);
        _mm_storel_pi(reinterpret_cast<__m64*>(&a2->tx), ahi);
        _mm_storeh_pi(reinterpret_cast<__m64*>(&a3->tx), ahi);
        _mm_storel_pi(reinterpret_cast<__m64*>(&b0->tx), blo);
        _mm_storeh_pi(reinterpret_cast<__m64*>(&b1->tx), blo);
        _mm_storel_pi(reinterpret_cast<__m64*>(&b2->tx), bhi);
        _mm_storeh_pi(reinterpret_cast<__m64*>(&b3->tx), bhi);
    }
    const __m128 stretched = _mm_cmpgt_ps(_mm_sub_ps(d, len), _mm_set1_ps(4.5f));
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_and_ps(_mm_and_ps(met, mask(TWaveRows::kTemporary)), stretched)));
}
#endif

void TPhysEngine::TWaveRows::Resize(size_t n) {
    for (auto* v : {&a, &b, &row}) v->resize(n);
    for (auto* v : {&length, &stiffness}) v->resize(n);
    flags.resize(n);
}

void TPhysEngine::TWaveRows::Set(size_t at, const TRelaxRow& r) {
    a[at] = r.a;
    b[at] = r.b;
    row[at] = r.row;
    SetFields(at, r);
}

void TPhysEngine::TWaveRows::SetFields(size_t at, const TRelaxRow& r) {
    length[at] = r.length;
    stiffness[at] = r.stiffness;
    static constexpr uint8_t kCorrect[4] = {kAlways, kPull, kPush, 0};
    flags[at] = static_cast<uint8_t>(kCorrect[r.correct & 3] | (r.temporary != 0 ? kTemporary : 0) | kLive);
}

void TPhysEngine::ReadLink(const TPhysEngine_Constraint& c, TRelaxRow& row) {
    row.length = c.length;
    row.stiffness = c.stiffness;
    row.correct = c.ctype == PULLPUSH ? 0 : c.ctype == PULL ? 1 : c.ctype == PUSH ? 2 : 3;
    row.temporary = c.temporary != 0;
}

void TPhysEngine::OrderRowsInWaves() {
    // A row's wave is one past the latest wave of a row before it that
    // shares a particle; counted into place, keeping list order in a wave.
    const size_t n = linkEnds_.size();
    slotWave_.assign(relax_.size(), 0);
    waveOf_.resize(n);
    waveCount_.assign(1, 0);
    for (size_t r = 0; r < n; ++r) {
        const TLinkEnds& row = linkEnds_[r];
        const uint32_t w = std::max(slotWave_[row.a], slotWave_[row.b]);
        slotWave_[row.a] = slotWave_[row.b] = w + 1;
        waveOf_[r] = w;
        if (w + 1 >= waveCount_.size()) waveCount_.resize(w + 2, 0);
        ++waveCount_[w + 1];
    }
    for (size_t w = 1; w < waveCount_.size(); ++w) waveCount_[w] += waveCount_[w - 1];
    wave_.Resize(n);
    wavePlace_.resize(n);
    for (size_t r = 0; r < n; ++r) {
        const uint32_t at = waveCount_[waveOf_[r]]++;
        wave_.Set(at, listRows_[r]);
        wavePlace_[r] = at;
    }
    // Each wave now ends where the next one starts.
    waveEnds_.assign(waveCount_.begin(), waveCount_.end() - 1);
}

bool TPhysEngine::RowsStand() const {
    const TRowsMadeFrom& f = rowsFrom_;
    return f.valid && f.seq == constraintSeq_ && f.links == flatLinksRev_ && f.particles.rev == flatParticles_.rev &&
           f.particles.count == flatParticles_.count;
}

void TPhysEngine::BuildRows(bool compact) {
    // The two flat copies merged back into list order into rows holding
    // what a pass reads. Links removed before the step are left out; when
    // compacting, they leave the copies in the same visit (which reads
    // every link once), else they stay. None are created here.
    const size_t nOwn = constraints_.size(), nSticky = sticky_.size();
    linkEnds_.resize(nOwn + nSticky);
    listRows_.resize(nOwn + nSticky);
    size_t i = 0, j = 0, rows = 0;
    size_t keptOwn = 0, keptSticky = 0;  // where the copies' live entries go
    // The links lie in memory in the order they were made, not in list
    // order: the ones a few places ahead are fetched while these are read.
    // All a build reads of a link lies in the line its own fields start
    // (the pool starts them a line); the line before holds its counts.
    auto ahead = [](const std::vector<TPhysConstraintPtr>& v, size_t at) {
        if (at < v.size()) __builtin_prefetch(reinterpret_cast<const char*>(v[at].get()) + 16);
    };
    bool gone = false;
    while (i < nOwn || j < nSticky) {
        ahead(constraints_, i + 6);
        ahead(sticky_, j + 6);
        const bool own = j == nSticky || (i < nOwn && constraints_[i]->ListedBefore(*sticky_[j]));
        const size_t at = own ? i++ : j++;
        TPhysConstraintPtr& entry = own ? constraints_[at] : sticky_[at];
        TPhysEngine_Constraint* const c = entry.get();
        if (c->gone_) {
            if (!compact) gone = true;
            else if (!own) RecycleLink(entry);
            continue;
        }
        if (compact) {
            size_t& kept = own ? keptOwn : keptSticky;
            if (kept != at) {
                (own ? ownPlaces_ : stickyPlaces_)[kept] = (own ? ownPlaces_ : stickyPlaces_)[at];
                (own ? constraints_ : sticky_)[kept] = std::move(entry);
            }
            ++kept;
        }
        // Written field by field, straight into place.
        TLinkEnds& ends = linkEnds_[rows];
        ends.pa = c->p1.get();
        ends.pb = c->p2.get();
        ends.link = c;
        ends.a = RelaxSlot(ends.pa, c->slot1_);
        ends.b = RelaxSlot(ends.pb, c->slot2_);
        // What it holds them to is read now, while the link is at hand.
        TRelaxRow& row = listRows_[rows];
        row.a = ends.a;
        row.b = ends.b;
        row.row = static_cast<uint32_t>(rows);
        ReadLink(*c, row);
        ++rows;
    }
    linkEnds_.resize(rows);
    listRows_.resize(rows);
    if (compact) KeepFlatLinks(keptOwn, keptSticky);
    OrderRowsInWaves();
    // Rows that reach another world's particle, or leave a link out, are
    // made afresh every step.
    TRowsMadeFrom& f = rowsFrom_;
    f.valid = !gone && relaxKeep_.empty();
    f.links = flatLinksRev_;
    f.particles = flatParticles_;
    f.seq = constraintSeq_;
    f.fieldWrites = gPhysLinkFieldWrites;
    f.read = true;
}

void TPhysEngine::RefreshRows() {
    // In list order, which keeps close to the order the links were made
    // in, so their memory is read ahead well; each into its place in the
    // waves.
    const size_t n = linkEnds_.size();
    TRelaxRow row;
    for (size_t r = 0; r < n; ++r) {
        ReadLink(*linkEnds_[r].link, row);
        wave_.SetFields(wavePlace_[r], row);
    }
    rowsFrom_.fieldWrites = gPhysLinkFieldWrites;
    rowsFrom_.read = true;
}

void TPhysEngine::Overstretched(uint32_t k) {
    // A breakable pin at either end gives way.
    const TLinkEnds& e = linkEnds_[wave_.row[k]];
    if (e.pa->static_ != 0 && e.pa->breakable != 0) e.pa->static_ = 0;
    if (e.pb->static_ != 0 && e.pb->breakable != 0) e.pb->static_ = 0;
}

void TPhysEngine::LetGo(uint32_t k) {
    // A sticky link stretched too far lets go; the later passes skip it.
    wave_.flags[k] &= static_cast<uint8_t>(~TWaveRows::kLive);
    rowsFrom_.read = false;
    TPhysEngine_Constraint* c = linkEnds_[wave_.row[k]].link;
    if (!c->gone_) c->Remove();
}

int TPhysEngine::SatisfyConstraints(float) {
    // Links dropped since the last step leave the flat copies as the rows
    // are built again, which reads every link anyway.
    const bool compact = ITERATIONS != 0 && ConstraintsInStep() && goneConstraints_ != 0;
    if (!compact) FlattenConstraints();
    FlattenParticles();
    if (ITERATIONS != 0) {
        // The particles' relaxation data, in the flat copy's order.
        const size_t np = particles_.size();
        relax_.resize(np);
        relaxWho_.assign(particles_.begin(), particles_.end());
        for (size_t k = 0; k < np; ++k) {
            TPhysEngine_Particle* p = particles_[k];
            p->slot_ = static_cast<uint32_t>(k);
            relax_[k] = {p->x, p->y, p->tx, p->ty, p->mass, p->inactive};
        }
        if (compact || !RowsStand()) BuildRows(compact);
        if (!rowsFrom_.read || rowsFrom_.fieldWrites != gPhysLinkFieldWrites) RefreshRows();
    }
    for (int pass = 0; pass < ITERATIONS; ++pass) {
        uint32_t k = 0;
        for (const uint32_t end : waveEnds_) {
#ifdef __SSE2__
            // The rows of a wave share no particle: four at a time.
            for (; k + 4 <= end; k += 4)
                for (uint32_t gone = RelaxFour(k); gone != 0; gone &= gone - 1)
                    LetGo(k + static_cast<uint32_t>(__builtin_ctz(gone)));
#endif
            for (; k < end; ++k)
                if ((wave_.flags[k] & TWaveRows::kLive) != 0 && RelaxLink(k)) LetGo(k);
        }
    }
    if (ITERATIONS != 0) {
        for (size_t k = 0; k < relaxWho_.size(); ++k) {
            relaxWho_[k]->tx = relax_[k].tx;
            relaxWho_[k]->ty = relax_[k].ty;
        }
        relaxKeep_.clear();
    }
    for (TPhysEngine_Particle* p : particles_) {
        if (p->gone_) continue;
        if (p->static_ != 0) p->tx = p->ty = 0;
        SweptMove(*p, p->tx, p->ty);
        p->tx = p->ty = 0;
    }
    return 0;
}
