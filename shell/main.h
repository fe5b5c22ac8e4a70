#pragma once
#include <string>
namespace tb {
class Engine;
// The start-up of the game, once at launch, in its order; ends with the
// splash loaded at once and shown 2000 ms later.
void startGame(Engine& e);
// The "state" reply fields: " skoring=<n> mundur=<n> temp=<n>".
std::string stateFields();
}  // namespace tb
