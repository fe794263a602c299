#pragma once
// "demo": a lit ground with primitives, the on-screen controls, a title in Latin and
// Cyrillic and a filled bar. The smallest scene that shows every part of the platform.
namespace Engine {
class Scene;
}

namespace Content {

void BuildDemoScene(Engine::Scene& scene);

}  // namespace Content
