// The engine against a minimal raw OpenGL drawing of the same scene: N
// rotating, alpha-blended 32 x 32 sprites at 1024 x 768 from four textures in
// alternation, for N = 1,000, 10,000 and 20,000. The engine draws them as
// sprites under the game's frame tasks (update, render and present, purge);
// the baseline keeps one vertex buffer, one texture atlas of the same four
// pictures and makes one draw call a frame. Both turn every sprite on the
// processor each frame and present into the same window, in alternating
// rounds; the program prints the median frame time of each and their ratio.
//
// At 20,000 sprites one frame of each is read back and compared: a sprite the
// engine leaves out shows as a patch of differing pixels, and the program
// then fails.
//
// Run it under a virtual display (xvfb-run -a -s "-screen 0 1280x1024x24").
// Arguments: [rounds] (7 when not given).

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/FrameTasks.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageData.h"
#include "engine/math/Rand.h"
#include "engine/widgets/Sprite.h"

namespace {

using namespace KX;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSize = 32;
constexpr int kTextures = 4;
constexpr int kFrameMs = 16;
constexpr float kAlpha = 0.8f;
// The baseline's atlas: the pictures side by side, each with a border column.
constexpr int kCell = kSize + 2;
constexpr int kAtlasWidth = kCell * kTextures;
// How many of a read-back frame's pixels may differ between the two drawings:
// edges that the two round differently, far fewer than one sprite covers.
constexpr int kMostDifferingPixels = 200;
// Channels that differ by no more than this count as equal.
constexpr int kChannelTolerance = 2;

// Texture t's picture: a disc of the texture's colour whose edge fades out, so
// blending matters.
void TexturePixel(int t, int x, int y, uint8_t out[4]) {
    const int dx = x - kSize / 2;
    const int dy = y - kSize / 2;
    const int d = dx * dx + dy * dy;
    out[0] = uint8_t(64 * t + 40);
    out[1] = uint8_t(200 - 40 * t);
    out[2] = uint8_t(x * 8);
    out[3] = d < 144 ? 255 : d < 256 ? uint8_t(255 - (d - 144) * 2) : 0;
}

struct Placement {
    float x, y, phase, speed;
};

std::vector<Placement> Place(int count) {
    Rand rand(11);
    std::vector<Placement> out(static_cast<size_t>(count));
    for (Placement& p : out) {
        p.x = rand.NextFloat() * float(kWidth - 2 * kSize) + float(kSize);
        p.y = rand.NextFloat() * float(kHeight - 2 * kSize) + float(kSize);
        p.phase = rand.NextFloat() * 6.2831855f;
        p.speed = 0.02f + rand.NextFloat() * 0.08f;
    }
    return out;
}

float AngleAt(const Placement& p, int frame) { return p.phase + float(frame) * p.speed; }

// The scene as sprites of the engine, drawn by the game's frame tasks.
struct EngineScene {
    bench::FrameTasks& frame;
    const std::vector<Placement>& places;
    std::vector<std::shared_ptr<Image>> images;
    std::vector<Sprite*> sprites;  // owned by the root node

    EngineScene(bench::FrameTasks& tasks, const std::vector<Placement>& placements) : frame(tasks), places(placements) {
        for (int t = 0; t < kTextures; ++t) {
            auto data =
                frame.renderer->CreateImageData("sprite" + std::to_string(t), 1, kSize, kSize, RGBA_32_8888, 0, true);
            data->Lock(Lockable::kWrite);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    TexturePixel(t, x, y, data->GetPixels() + y * data->GetStride() + x * 4);
            data->Unlock();
            images.push_back(std::make_shared<Image>(data, 1, 1));
        }
        for (size_t i = 0; i < places.size(); ++i) {
            Sprite* s = new Sprite(places[i].x, places[i].y, images[i % kTextures]);
            s->SetAnchorKind(AnchorPoint::Center);
            s->SetAlpha(kAlpha);
            frame.root->AddChild(s);
            sprites.push_back(s);
        }
        frame.StartTasks();
    }

    void Turn(int f) {
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->SetRotation(AngleAt(places[i], f));
    }

    void Frame(int f) {
        Turn(f);
        frame.update->Update(kFrameMs);
        frame.render->Update(kFrameMs);
        frame.purge->Update(kFrameMs);
        glFinish();
    }

    // Frame f drawn into the back buffer and read back, not presented.
    std::vector<uint8_t> Picture(int f) {
        Turn(f);
        frame.update->Update(kFrameMs);
        frame.render->RenderOneFrame(frame.renderer->GetBackBufferGraphics());
        return frame.window.ReadPixels();
    }
};

// The OpenGL state the engine's renderer keeps track of, put back after each
// baseline frame so that the two share a window without disturbing each other.
struct SavedState {
    GLint program = 0, activeUnit = 0, texture = 0, arrayBuffer = 0;
    GLint blendSource = 0, blendDestination = 0, blendEquation = 0;
    GLboolean blend = GL_FALSE;
    GLfloat clear[4] = {0, 0, 0, 0};

    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSource);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDestination);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquation);
        blend = glIsEnabled(GL_BLEND);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    }
    ~SavedState() {
        glBindVertexArray(0);
        glUseProgram(GLuint(program));
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glActiveTexture(GLenum(activeUnit));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        glBlendFunc(GLenum(blendSource), GLenum(blendDestination));
        glBlendEquation(GLenum(blendEquation));
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
    }
};

// The same scene in raw OpenGL: the four pictures side by side in one atlas,
// every sprite's corners computed into one vertex buffer, one draw call.
struct Baseline {
    struct Vertex {
        float x, y;
        uint8_t rgba[4];
        float u, v;
    };
    TestSupport::GLWindow& window;
    const std::vector<Placement>& places;
    GLuint program = 0, vertexArray = 0, buffers[2] = {0, 0}, atlas = 0;
    std::vector<Vertex> vertices;

    Baseline(TestSupport::GLWindow& w, const std::vector<Placement>& placements) : window(w), places(placements) {
        const char* vertexText =
            "uniform mat4 u_projection;\n"
            "attribute vec2 position;\n"
            "attribute vec4 color;\n"
            "attribute vec2 texcoord;\n"
            "varying vec4 v_color;\n"
            "varying vec2 v_texcoord;\n"
            "void main() {\n"
            "    gl_Position = u_projection * vec4(position, 0.0, 1.0);\n"
            "    v_color = color;\n"
            "    v_texcoord = texcoord;\n"
            "}\n";
        const char* fragmentText =
            "varying vec4 v_color;\n"
            "varying vec2 v_texcoord;\n"
            "uniform sampler2D u_texture;\n"
            "void main() { gl_FragColor = texture2D(u_texture, v_texcoord) * v_color; }\n";
        SavedState saved;
        program = glCreateProgram();
        for (GLenum kind : {GLenum(GL_VERTEX_SHADER), GLenum(GL_FRAGMENT_SHADER)}) {
            const GLuint shader = glCreateShader(kind);
            const char* text = kind == GL_VERTEX_SHADER ? vertexText : fragmentText;
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glBindAttribLocation(program, 0, "position");
        glBindAttribLocation(program, 1, "color");
        glBindAttribLocation(program, 2, "texcoord");
        glLinkProgram(program);
        glUseProgram(program);
        const float projection[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

        // Each picture in a cell one texel wider on either side, its edge
        // columns repeated there, so that filtering at its edges sees what
        // a texture of its own clamped to the edge shows.
        std::vector<uint8_t> pixels(size_t(kAtlasWidth) * kSize * 4);
        for (int t = 0; t < kTextures; ++t)
            for (int y = 0; y < kSize; ++y)
                for (int x = -1; x <= kSize; ++x)
                    TexturePixel(t, std::clamp(x, 0, kSize - 1), y,
                                 &pixels[(size_t(y) * kAtlasWidth + size_t(t * kCell + 1 + x)) * 4]);
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasWidth, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(2, buffers);
        std::vector<uint32_t> indices;
        for (uint32_t i = 0; i < uint32_t(places.size()); ++i)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(4 * i + k);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
        vertices.resize(places.size() * 4);
    }

    ~Baseline() {
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteTextures(1, &atlas);
        glDeleteProgram(program);
    }

    void Draw(int f) {
        static const float cornerX[4] = {-1, 1, 1, -1}, cornerY[4] = {-1, -1, 1, 1};
        const uint8_t alpha = uint8_t(std::lround(kAlpha * 255.0f));
        for (size_t i = 0; i < places.size(); ++i) {
            const float a = AngleAt(places[i], f);
            const float c = std::cos(a) * (kSize / 2), s = std::sin(a) * (kSize / 2);
            const float u0 = float(int(i % kTextures) * kCell + 1) / kAtlasWidth;
            for (int k = 0; k < 4; ++k) {
                Vertex& v = vertices[i * 4 + size_t(k)];
                v.x = places[i].x + cornerX[k] * c - cornerY[k] * s;
                v.y = places[i].y + cornerX[k] * s + cornerY[k] * c;
                v.rgba[0] = v.rgba[1] = v.rgba[2] = 255;
                v.rgba[3] = alpha;
                v.u = u0 + (cornerX[k] + 1.0f) * (kSize / 2) / kAtlasWidth;
                v.v = (cornerY[k] + 1.0f) / 2.0f;
            }
        }
        glViewport(0, 0, kWidth, kHeight);
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquation(GL_FUNC_ADD);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(places.size() * 6), GL_UNSIGNED_INT, nullptr);
    }

    void Frame(int f) {
        SavedState saved;
        Draw(f);
        window.SwapBuffers();
        glFinish();
    }

    std::vector<uint8_t> Picture(int f) {
        {
            SavedState saved;
            Draw(f);
            glFinish();
        }
        return window.ReadPixels();
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Mean milliseconds a frame over `frames` frames from frame `first` on.
template <typename Scene>
double TimeFrames(Scene& scene, int first, int frames) {
    const Clock::time_point start = Clock::now();
    for (int f = first; f < first + frames; ++f) scene.Frame(f);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

// Pixels whose channels differ by more than the tolerance.
int CountDiffering(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return int(std::max(a.size(), b.size()) / 4);
    int differing = 0;
    for (size_t p = 0; p < a.size(); p += 4) {
        for (size_t c = 0; c < 4; ++c) {
            if (std::abs(int(a[p + c]) - int(b[p + c])) > kChannelTolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    bool failed = false;
    std::printf("%8s %12s %12s %8s %s\n", "sprites", "engine ms", "baseline ms", "ratio", "textures/call");
    for (int count : {1000, 10000, 20000}) {
        bench::FrameTasks tasks(kWidth, kHeight);
        if (!tasks.Ready()) {
            std::fprintf(stderr, "no OpenGL window (run under xvfb-run)\n");
            return 2;
        }
        const std::vector<Placement> places = Place(count);
        EngineScene engine(tasks, places);
        Baseline baseline(tasks.window, places);

        // Textures uploaded, programs made current, and then enough frames a
        // round to take a few tenths of a second.
        engine.Frame(0);
        baseline.Frame(0);
        const int frames = std::max(4, 40000 / count);
        std::vector<double> engineMs, baselineMs;
        int f = 1;
        for (int r = 0; r < rounds; ++r) {
            engineMs.push_back(TimeFrames(engine, f, frames));
            baselineMs.push_back(TimeFrames(baseline, f, frames));
            f += frames;
        }
        const double e = Median(engineMs), b = Median(baselineMs);
        std::printf("%8d %12.2f %12.2f %8.2f %d\n", count, e, b, e / b, int(tasks.renderer->GetBatchTextureLimit()));

        if (count == 20000) {
            const std::vector<uint8_t> drawn = engine.Picture(f);
            const std::vector<uint8_t> wanted = baseline.Picture(f);
            const int differing = CountDiffering(drawn, wanted);
            std::printf("read-back at %d sprites: %d of %d pixels differ\n", count, differing, kWidth * kHeight);
            if (differing > kMostDifferingPixels) {
                std::fprintf(stderr, "FAILED: the engine's frame differs from the baseline's in %d pixels\n",
                             differing);
                TestSupport::GLWindow::WritePPM("sprite_baseline_engine.ppm", drawn, kWidth, kHeight);
                TestSupport::GLWindow::WritePPM("sprite_baseline_baseline.ppm", wanted, kWidth, kHeight);
                failed = true;
            }
        }
        engine.images.clear();
    }
    return failed ? 1 : 0;
}
