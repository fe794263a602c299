#pragma once
// Marks a designer field read-only in authoring tools; no behaviour in the game.
struct ReadOnlyAttribute {};
