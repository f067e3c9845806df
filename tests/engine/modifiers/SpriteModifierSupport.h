#pragma once

// Runs modifiers on sprites the way the frame tasks do: each modifier hangs
// below the global animation tree, which advances and is purged once a frame.

#include <memory>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/widgets/Sprite.h"
#include "tests/engine/modifiers/ScriptedTree.h"

namespace KXTest {

class SpriteBench {
public:
    SpriteBench() : root(new KX::GameNode("root")), sprite(new KX::Sprite()) { root->AddChild(sprite.Get()); }
    ~SpriteBench() { root = nullptr; }

    // Starts m on the tree with the sprite (or the given node) as client.
    template <class M>
    std::shared_ptr<M> Run(const std::shared_ptr<M>& m, KX::GameNode* client = nullptr) {
        m->SetClient(client ? client : sprite.Get());
        t.tree->AtEnd(m);
        return m;
    }

    // Frames of `ms` each, `count` times.
    void Frames(int ms, int count = 1) {
        for (int i = 0; i < count; ++i) t.Frame(ms);
    }

    // An image of `frames` frames of w x h (sizes only).
    static std::shared_ptr<KX::Image> Strip(int frames, int w = 8, int h = 8) {
        auto image = std::make_shared<KX::Image>();
        image->SetFrameCount(frames);
        for (int i = 0; i < frames; ++i) image->GetFrame(i)->SetRect(0, 0, w, h, 0, 0, 0, 0, 0, 0);
        return image;
    }

    ScriptedTree t;
    KX::SmartPtr<KX::GameNode> root;
    KX::SmartPtr<KX::Sprite> sprite;
};

}  // namespace KXTest
