#pragma once
// The end of the client that the game-screen benchmarks played, when one was.
void endGameScreen();
