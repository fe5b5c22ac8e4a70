#pragma once
// Factories of the game-start and end screens (registered in register.cpp).
#include <memory>

#include "engine/scene/SceneManager.h"

namespace tb {

std::unique_ptr<Scene> makePageBismillah();
std::unique_ptr<Scene> makeBismillah();
std::unique_ptr<Scene> makePageBerhasil();
std::unique_ptr<Scene> makePageCobalagi();
std::unique_ptr<Scene> makePageScore();
std::unique_ptr<Scene> makePage1();  // the splash
std::unique_ptr<Scene> makePage2();  // the title menu

}  // namespace tb
