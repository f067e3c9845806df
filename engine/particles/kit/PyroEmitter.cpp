/*
 * Runs and draws one emitter instance: Move emits particles along the path of the emitter point,
 * Update ages them and starts sub-emitters where they die, and Render batches them as quads in the
 * library's scratch buffer. Move comes before Update with the same step, because new particles
 * start at a negative age which that Update makes up for. Sub-emitters are of the same class, are
 * stepped by their parent's Update and share one budget with the whole tree. Records are referred
 * to, not copied, so they must outlive the emitter.
 */
#include "engine/particles/kit/PyroEmitter.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/particles/kit/PyroFile.h"
#include "engine/particles/kit/PyroLayout.h"
#include "engine/particles/kit/PyroLibrary.h"

namespace PyroParticles {

namespace {

constexpr float kDegrees = 0.017453292f;

// The counter advances by an odd number and the mixing is reversible, so seeds do not repeat until
// the 32-bit counter has gone through all its values.
uint32_t NextSeed() {
    static std::atomic<uint32_t> counter{0x2545F491u};
    uint32_t x = counter.fetch_add(0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    return x;
}

float LayerValue(const LayerRecord& layer, int index, float time) {
    return layer.curves9[size_t(index)].Evaluate(time, kLayerCurveMeanings[index].fallback);
}

// A count field of a record, kept within [0, limit].
int Bounded(RawValue value, int fallback, int limit) {
    const int32_t v = RawToInt(value);
    if (v <= 0) return fallback;
    return v > limit ? limit : v;
}

uint8_t ChannelByte(float c) {
    // NaN fails this test and becomes 0. Further down, adding 0.5 rounds to the nearest byte: 0.5
    // gives 128.
    if (!(c > 0.0f)) return 0;
    if (c >= 1.0f) return 255;
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

// A root emitter is given no budget and uses its own; a sub-emitter gets its parent's, and that is
// also what marks it as a sub-emitter.
CPyroEmitter::CPyroEmitter(const CPyroFile* file, const EmitterRecord& record, Budget* budget)
    : m_File(file),
      m_Record(&record),
      m_Budget(budget ? budget : &m_OwnBudget),
      m_IsSub(budget != nullptr),
      m_Random(NextSeed()) {
    m_Duration = RawToFloat(record.values2[kEmitterDurationValue]);
    if (!std::isfinite(m_Duration)) m_Duration = 0.0f;
    m_Layers.resize(record.layers.size());
    for (size_t i = 0; i < record.layers.size(); ++i) {
        Layer& layer = m_Layers[i];
        const LayerRecord& r = record.layers[i];
        layer.record = &r;
        // A cap of zero or less means the default, whereas a burst of zero or less stays 0.
        layer.cap = Bounded(r.value19, kDefaultLayerCap, kMaxLayerCap);
        layer.burst = std::max(0, std::min<int32_t>(RawToInt(r.value10), kMaxBurst));
        layer.frames = m_File ? m_File->GetFrameCount(r.shapeIndex) : 0;
        layer.follows = r.options[kLayerFollowOption];
    }
}

// A sub-emitter has to return its particles to the shared budget, and a root has to destroy its
// sub-emitters while the budget they point to still exists.
CPyroEmitter::~CPyroEmitter() { Reset(); }

void CPyroEmitter::ClearLayer(Layer& layer) {
    m_Budget->particles -= static_cast<int>(layer.particles.size());
    layer.particles.clear();
    // Takes off this layer's direct sub-emitters; clearing the vector destroys them, and their own
    // destructors return what they hold.
    m_Budget->subEmitters -= static_cast<int>(layer.subEmitters.size());
    layer.subEmitters.clear();
    layer.accumulator = 0.0f;
    layer.burstDone = false;
}

void CPyroEmitter::Reset() {
    for (Layer& layer : m_Layers) ClearLayer(layer);
    m_Positioned = false;
    m_Emitted = false;
    m_LocalTime = 0.0f;
}

bool CPyroEmitter::HasParticles() const {
    for (const Layer& layer : m_Layers)
        if (!layer.particles.empty() || !layer.subEmitters.empty()) return true;
    return false;
}

int CPyroEmitter::GetNumParticles() const {
    int n = 0;
    for (const Layer& layer : m_Layers) {
        n += static_cast<int>(layer.particles.size());
        for (const auto& sub : layer.subEmitters) n += sub->GetNumParticles();
    }
    return n;
}

float CPyroEmitter::EmitterValue(int index, float time) const {
    return m_Record->curves1[size_t(index)].Evaluate(time, kEmitterCurveMeanings[index].fallback);
}

// --- moving and emitting ---

void CPyroEmitter::Move(float time, float dt, float x, float y, float /*z*/, bool emit) {
    // The first Move after a reset has no earlier point, so its particles leave no trail from an
    // old position.
    const float fromX = m_Positioned ? m_X : x;
    const float fromY = m_Positioned ? m_Y : y;
    m_X = x;
    m_Y = y;
    m_Positioned = true;
    // The point is stored before this return, so emission that resumes later does not spread
    // particles across the gap.
    if (!emit) return;
    if (!(dt >= 0.0f)) dt = 0.0f;

    // The part of the step inside the emitter's emission time.
    float emitDt;
    // The step runs from time - dt to time. With a duration of 1, a time of 1.02 and a dt of 0.05,
    // emission covers 1 - 0.97 = 0.03; a step wholly past the end comes out negative and is
    // clamped to 0. Without a duration a root emits on and on, while a sub-emitter gives only its
    // burst and can therefore end.
    if (m_Duration > 0.0f)
        emitDt = std::min(time, m_Duration) - (time - dt);
    else
        emitDt = m_IsSub ? 0.0f : dt;
    if (!(emitDt > 0.0f)) emitDt = 0.0f;
    if (emitDt > dt) emitDt = dt;

    const float rateScale = EmitterValue(kEmitterRateScale, time);
    for (Layer& layer : m_Layers) {
        int n = 0;
        if (!layer.burstDone) {
            layer.burstDone = true;
            n += layer.burst;
        }
        float rate = LayerValue(*layer.record, kLayerRate, time) * rateScale;
        if (!(rate > 0.0f)) rate = 0.0f;
        // The fraction carries over: at a rate of 30 and steps of 0.05, the first step adds 1.5
        // and emits 1, and the second reaches 2 and emits 2.
        layer.accumulator += rate * emitDt;
        const float room = static_cast<float>(layer.cap);
        // Negated so that NaN and infinity also end up at the cap, which keeps the conversion to
        // int defined.
        if (!(layer.accumulator < room)) layer.accumulator = room;
        const int whole = static_cast<int>(layer.accumulator);
        layer.accumulator -= static_cast<float>(whole);
        n += whole;
        Emit(layer, n, fromX, fromY, time, dt);
    }
    m_Emitted = true;
}

// Draws an entry in proportion to its weight, counting negative weights as 0. With weights 1, 0
// and 3 the sum is 4: a pick of 0 takes the first entry, and 1 to 3 take the third. If no weight
// is positive, the weights are ignored; -1 means no mesh, and the particle is drawn as a plain
// quad.
int CPyroEmitter::ChooseMesh(const LayerRecord& layer) {
    const auto& entries = layer.meshes.entries;
    if (entries.empty()) return -1;
    int64_t sum = 0;
    for (const MeshChoice& c : entries) sum += std::max<int32_t>(c.weight, 0);
    if (sum <= 0) return entries[m_Random.Next() % entries.size()].meshIndex;
    int64_t pick = static_cast<int64_t>(m_Random.Next() % static_cast<uint64_t>(sum));
    for (const MeshChoice& c : entries) {
        pick -= std::max<int32_t>(c.weight, 0);
        if (pick < 0) return c.meshIndex;
    }
    return entries.back().meshIndex;
}

void CPyroEmitter::Emit(Layer& layer, int n, float fromX, float fromY, float time, float dt) {
    const int room =
        std::min(layer.cap - static_cast<int>(layer.particles.size()), kMaxParticlesPerTree - m_Budget->particles);
    // Particles beyond the room are dropped, not postponed, as Move has already taken them off the
    // accumulator.
    if (n > room) n = room;
    if (n <= 0) return;
    const LayerRecord& r = *layer.record;
    const float life = LayerValue(r, kLayerLife, time);
    const float lifeSpread = LayerValue(r, kLayerLifeSpread, time);
    const float lifeScale = EmitterValue(kEmitterLifeScale, time);
    const float speed = LayerValue(r, kLayerSpeed, time);
    const float speedSpread = LayerValue(r, kLayerSpeedSpread, time);
    const float speedScale = EmitterValue(kEmitterSpeedScale, time);
    const float direction = LayerValue(r, kLayerDirection, time);
    const float directionSpread = LayerValue(r, kLayerDirectionSpread, time);
    const float size = LayerValue(r, kLayerSize, time);
    const float sizeSpread = LayerValue(r, kLayerSizeSpread, time);
    const float sizeScale = EmitterValue(kEmitterSizeScale, time);
    const float gx = Finite(LayerValue(r, kLayerGravityX, time));
    const float gy = Finite(LayerValue(r, kLayerGravityY, time));
    const float spin = Finite(LayerValue(r, kLayerSpin, time)) * kDegrees;
    const float rotationSpread = LayerValue(r, kLayerRotationSpread, time) * kDegrees;
    const float areaWidth = LayerValue(r, kLayerAreaWidth, time);
    const float areaHeight = LayerValue(r, kLayerAreaHeight, time);
    const float frameRate = Finite(LayerValue(r, kLayerFrameRate, time));
    const bool randomFrame = r.options[kLayerRandomFrameOption];

    layer.particles.reserve(layer.particles.size() + size_t(n));
    for (int k = 0; k < n; ++k) {
        // Born at fraction f of the step: the first update ages it by the
        // part of the step after its birth.
        const float f = static_cast<float>(k + 1) / static_cast<float>(n);
        Particle p;
        // Births are spread along the path: for n = 4 they lie at 0.25, 0.5, 0.75 and 1 of the
        // way, before the random area offset.
        p.x = Finite(fromX + (m_X - fromX) * f + m_Random.Signed() * areaWidth * 0.5f);
        p.y = Finite(fromY + (m_Y - fromY) * f + m_Random.Signed() * areaHeight * 0.5f);
        // A following layer stores positions relative to the emitter point; drawing and
        // sub-emitter starts add the point back.
        if (layer.follows) {
            p.x -= m_X;
            p.y -= m_Y;
        }
        const float s = (speed + m_Random.Signed() * speedSpread) * speedScale;
        const float a = (direction + m_Random.Signed() * directionSpread) * kDegrees;
        p.vx = Finite(std::cos(a) * s);
        p.vy = Finite(std::sin(a) * s);
        p.gx = gx;
        p.gy = gy;
        // With f = 0.25 and dt = 0.04 the age starts at -0.01, and the Update of the same step
        // brings it to 0.03.
        p.age = -f * dt;
        p.life = (life + m_Random.Signed() * lifeSpread) * lifeScale;
        // Also catches NaN, and keeps the later divisions by life defined.
        if (!(p.life > 0.001f)) p.life = 0.001f;
        p.size = std::max(0.0f, Finite((size + m_Random.Signed() * sizeSpread) * sizeScale));
        p.rotation = Finite(m_Random.Signed() * rotationSpread);
        p.spin = spin;
        p.frame = randomFrame && layer.frames > 0 ? std::floor(m_Random.Unit() * float(layer.frames)) : 0.0f;
        p.frameRate = frameRate;
        p.mesh = ChooseMesh(r);
        layer.particles.push_back(p);
    }
    m_Budget->particles += n;
}

// --- ageing ---

void CPyroEmitter::Update(float /*time*/, float dt) {
    if (!(dt > 0.0f)) return;
    m_LocalTime += dt;
    for (Layer& layer : m_Layers) {
        const LayerRecord& r = *layer.record;
        const Curve& velocity = r.curves9[kLayerVelocityOverLife];
        size_t kept = 0;
        for (size_t i = 0; i < layer.particles.size(); ++i) {
            Particle p = layer.particles[i];
            // Time before birth does not count as motion, so a particle moves only for the part of
            // the step it has lived.
            const float before = p.age > 0.0f ? p.age : 0.0f;
            p.age += dt;
            const float step = p.age - before;
            if (step > 0.0f) {
                // The curve scales the distance moved, not the stored velocity, so its effect does
                // not compound from step to step.
                const float factor = velocity.Evaluate(p.age / p.life, 1.0f);
                p.vx += p.gx * step;
                p.vy += p.gy * step;
                p.x += p.vx * factor * step;
                p.y += p.vy * factor * step;
                p.rotation += p.spin * step;
                p.frame += p.frameRate * step;
            }
            if (p.age >= p.life) {
                // Sub-emitters stay where the particle died, so a following layer's relative
                // position is made absolute first.
                if (!r.subEmitters.empty())
                    StartSubEmitters(layer, layer.follows ? p.x + m_X : p.x, layer.follows ? p.y + m_Y : p.y);
                continue;
            }
            layer.particles[kept++] = p;
        }
        // The dead go back to the budget before the sub-emitters step, so new particles can use
        // their room.
        m_Budget->particles -= static_cast<int>(layer.particles.size() - kept);
        layer.particles.resize(kept);
        StepSubEmitters(layer, dt);
    }
}

void CPyroEmitter::StartSubEmitters(Layer& layer, float x, float y) {
    for (const EmitterRecord& record : layer.record->subEmitters) {
        // The budget counts live sub-emitters at every depth; at the limit the remaining records
        // are skipped.
        if (m_Budget->subEmitters >= kMaxLiveSubEmitters) return;
        auto sub = std::make_unique<CPyroEmitter>(m_File, record, m_Budget);
        sub->m_X = x;
        sub->m_Y = y;
        sub->m_Positioned = true;
        layer.subEmitters.push_back(std::move(sub));
        ++m_Budget->subEmitters;
    }
}

bool CPyroEmitter::IsSpent() const {
    // An emitter that has not emitted yet is empty but not spent, and one with a duration stays
    // alive through gaps without particles until its local time reaches the end.
    const bool emitting = !m_Emitted || (m_Duration > 0.0f && m_LocalTime < m_Duration);
    return !emitting && !HasParticles();
}

void CPyroEmitter::StepSubEmitters(Layer& layer, float dt) {
    size_t kept = 0;
    for (size_t i = 0; i < layer.subEmitters.size(); ++i) {
        std::unique_ptr<CPyroEmitter>& sub = layer.subEmitters[i];
        // Update adds dt to the local time, so Move gets the value it will have afterwards.
        // Sub-emitters started in this step also run for the whole dt.
        const float time = sub->m_LocalTime + dt;
        sub->Move(time, dt, sub->m_X, sub->m_Y, 0.0f, true);
        sub->Update(time, dt);
        if (sub->IsSpent()) {
            --m_Budget->subEmitters;
            sub.reset();
            continue;
        }
        if (kept != i) layer.subEmitters[kept] = std::move(sub);
        ++kept;
    }
    layer.subEmitters.resize(kept);
}

// --- drawing ---

void CPyroEmitter::Render() {
    CPyroLibrary* library = m_File ? m_File->GetLibrary() : nullptr;
    // RenderLayer and the writers below use the library, device and buffer without checking them
    // again.
    if (!library || !library->GetDevice() || !library->GetVertexBuffer()) return;
    for (const Layer& layer : m_Layers) RenderLayer(layer);
}

void CPyroEmitter::RenderLayer(const Layer& layer) {
    PyroGraphics::IDevice* device = m_File->GetLibrary()->GetDevice();
    const LayerRecord& r = *layer.record;
    if (!layer.particles.empty()) {
        device->SetRenderState(PyroGraphics::kRenderStateUseAlpha, r.options[kLayerUseAlphaOption] ? 1 : 0);
        device->SetBlendFactors(RawToInt(r.values5[0]), RawToInt(r.values5[1]));
        if (layer.frames <= 1) {
            device->SetTexture(0, m_File->GetTexture(r.shapeIndex, 0));
            DrawParticles(layer, -1);
        } else {
            // One pass per frame, so that each draw has one texture.
            for (int frame = 0; frame < layer.frames; ++frame) {
                device->SetTexture(0, m_File->GetTexture(r.shapeIndex, frame));
                DrawParticles(layer, frame);
            }
        }
    }
    // Drawn even when the layer's own particles are gone, and before the next layer.
    for (const auto& sub : layer.subEmitters) sub->Render();
}

void CPyroEmitter::DrawParticles(const Layer& layer, int frame) {
    int quads = 0;
    for (const Particle& p : layer.particles) {
        if (frame >= 0) {
            // Wraps the running frame into the layer's range: with 4 frames, 5.7 shows frame 1 and
            // -1 shows frame 3, so a negative rate plays backwards.
            int f = static_cast<int>(std::fmod(std::floor(p.frame), float(layer.frames)));
            if (f < 0) f += layer.frames;
            if (f != frame) continue;
        }
        const PyroMesh* mesh = p.mesh >= 0 ? m_File->GetMesh(p.mesh) : nullptr;
        quads = mesh ? WriteMesh(layer, p, *mesh, quads) : WriteQuad(layer, p, quads);
    }
    // Sends the rest before the caller changes the texture or a sub-emitter writes to the scratch
    // buffer from its start.
    Flush(quads);
}

namespace {

// What all corners of one particle share, worked out once per particle.
struct Look {
    float half;
    float cosR, sinR;
    float cx, cy;
    uint32_t color;
};

Look LookOf(const LayerRecord& r, float age, float life, float size, float rotation, float x, float y) {
    float t = age / life;
    if (!(t > 0.0f)) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    Look look;
    look.half = 0.5f * size * r.curves9[kLayerSizeOverLife].Evaluate(t, 1.0f);
    look.cosR = std::cos(rotation);
    look.sinR = std::sin(rotation);
    look.cx = x;
    look.cy = y;
    const uint32_t red = ChannelByte(r.curves9[kLayerRed].Evaluate(t, 1.0f));
    const uint32_t green = ChannelByte(r.curves9[kLayerGreen].Evaluate(t, 1.0f));
    const uint32_t blue = ChannelByte(r.curves9[kLayerBlue].Evaluate(t, 1.0f));
    const uint32_t alpha = ChannelByte(r.curves9[kLayerAlpha].Evaluate(t, 1.0f));
    // Red is the lowest byte and alpha the highest: opaque red is 0xFF0000FF.
    look.color = red | green << 8 | blue << 16 | alpha << 24;
    return look;
}

// Rotates the offset about the particle's centre: at 90 degrees (1, 0) becomes (0, 1).
void Corner(PyroGraphics::Vertex& v, const Look& look, float dx, float dy, float u, float tv) {
    v.x = look.cx + look.cosR * dx - look.sinR * dy;
    v.y = look.cy + look.sinR * dx + look.cosR * dy;
    v.z = 0.0f;
    v.rhw = 1.0f;
    v.color = look.color;
    v.u = u;
    v.v = tv;
}

}  // namespace

int CPyroEmitter::WriteQuad(const Layer& layer, const Particle& p, int quad) {
    const float x = layer.follows ? p.x + m_X : p.x;
    const float y = layer.follows ? p.y + m_Y : p.y;
    const Look look = LookOf(*layer.record, p.age, p.life, p.size, p.rotation, x, y);
    PyroGraphics::Vertex* v = m_File->GetLibrary()->GetScratch() + quad * 4;
    const float h = look.half;
    Corner(v[0], look, -h, -h, 0.0f, 0.0f);
    Corner(v[1], look, h, -h, 1.0f, 0.0f);
    Corner(v[2], look, h, h, 1.0f, 1.0f);
    Corner(v[3], look, -h, h, 0.0f, 1.0f);
    ++quad;
    // Returns the next free quad index; a full batch is sent at once, and writing starts over at
    // 0.
    return quad == PyroGraphics::kQuadsPerBuffer ? Flush(quad) : quad;
}

int CPyroEmitter::WriteMesh(const Layer& layer, const Particle& p, const PyroMesh& mesh, int quad) {
    const float x = layer.follows ? p.x + m_X : p.x;
    const float y = layer.follows ? p.y + m_Y : p.y;
    const Look look = LookOf(*layer.record, p.age, p.life, p.size, p.rotation, x, y);
    // Mesh corners are scaled by the full size, so a mesh spanning -0.5 to 0.5 covers the same
    // square as a plain quad.
    const float scale = 2.0f * look.half;
    for (const auto& triangle : mesh.triangles) {
        PyroGraphics::Vertex* v = m_File->GetLibrary()->GetScratch() + quad * 4;
        // A triangle is a quad whose last corner repeats its third.
        for (int k = 0; k < 4; ++k) {
            const PyroMesh::Corner& c = triangle[size_t(k < 3 ? k : 2)];
            Corner(v[k], look, c.x * scale, c.y * scale, c.u, c.v);
        }
        ++quad;
        // Checked after each triangle, since one mesh can fill the batch partway through.
        if (quad == PyroGraphics::kQuadsPerBuffer) quad = Flush(quad);
    }
    return quad;
}

int CPyroEmitter::Flush(int quads) {
    // The result is 0 in every case, so callers can assign it as their new quad count.
    if (quads <= 0) return 0;
    CPyroLibrary* library = m_File->GetLibrary();
    PyroGraphics::IVertexBuffer2* buffer = library->GetVertexBuffer();
    buffer->CopyData(library->GetScratch(), 0, static_cast<uint32_t>(quads) * 4 * sizeof(PyroGraphics::Vertex), 0);
    library->GetDevice()->DrawQuads(buffer, 0, quads, 0);
    return 0;
}

}  // namespace PyroParticles
