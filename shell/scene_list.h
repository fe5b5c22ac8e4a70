#pragma once
namespace tb {
class SceneManager;
// Registers every scene of the game by name.
void registerAllScenes(SceneManager& sm);
// Each area registers its own scenes.
void registerFlowScenes(SceneManager& sm);   // scenes/
void registerQuizPages(SceneManager& sm);    // quiz/
void registerPromoScenes(SceneManager& sm);  // promo/
}  // namespace tb
