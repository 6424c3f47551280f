#pragma once

namespace game {

// The rules of a game mode as the run controller keeps them; only `health` is ever written.
struct GameModeParameters {
  int lives = 0;
  float health = 0.0f;
  bool isImmortal = false;
  float minSpeed = 0.0f;
  float maxSpeed = 0.0f;
  float speedIncreaser = 0.0f;
  float trackLength = 0.0f;
  int bullets = 0;
  float obstaclesPerBlock = 0.0f;
  float powerupsPerBlock = 0.0f;
  float timeLevel = 0.0f;
};

}  // namespace game
