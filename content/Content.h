#pragma once
// Registers every scene and object template the game ships with.
namespace Content {

void RegisterAll();

}  // namespace Content
