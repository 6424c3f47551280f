/*
 * Builds a self-contained lane-driving scene from a settings record and registers it under a given
 * name. Registration stores a template for each block, car and obstacle, and the scene builder
 * later instantiates them by the same paths. The build goes from the run hubs and GUI to the
 * world, its managers and their templates, then to the bike, its gun and controls, and finally the
 * effects and camera. World is the shared parent of whatever must move with the floating origin.
 * The bike is made late, so the hubs created earlier are filled in afterwards.
 */
#include "content/scenes/lane_world_scene.hpp"

#include <string>

#include "content/effects/effect_templates.hpp"
#include "content/gui/lane_controls.hpp"
#include "content/gui/world_gui.hpp"
#include "content/scenes/singleton_templates.hpp"
#include "engine/engine.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "engine/physics/physics.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/gameplay/level_manager.hpp"
#include "src/run/gameplay/lifes.hpp"
#include "src/run/presentation/camera_settings.hpp"
#include "src/run/presentation/camera_switcher.hpp"
#include "src/run/presentation/vehicle_cameras.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/remote/icons_manager.hpp"
#include "src/screens/loading_animation.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/world/bullet_manager.hpp"
#include "src/world/coins_spawner.hpp"
#include "src/world/enemy_vehicle.hpp"
#include "src/world/enemy_vehicle_manager.hpp"
#include "src/world/input_controll.hpp"
#include "src/world/input_manager.hpp"
#include "src/world/lane_vehicle_contoller.hpp"
#include "src/world/model_behaviour.hpp"
#include "src/world/obstacle.hpp"
#include "src/world/physics_tick_helper.hpp"
#include "src/world/position_reset.hpp"
#include "src/world/skide_mark_car_cont.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/terrain_manager.hpp"
#include "src/world/terrain_obstacle_manager.hpp"
#include "src/world/vehicle_behaviour.hpp"
#include "src/world/waypoint_rings.hpp"

namespace content {

namespace {

using engine::GameObject;

// These three path helpers are used both to register templates and to instantiate them. Building a
// path by hand elsewhere would risk a mismatch between the two.
std::string BlockPath(int index) { return "LaneWorld/Block" + std::to_string(index); }
std::string CarPath(const LaneCarShape& car) { return "LaneWorld/Cars/" + car.name; }
std::string ObstaclePath(int index) { return "LaneWorld/Obstacle" + std::to_string(index); }

// A template's object placed in the scene under its authored name.
GameObject* Authored(const std::string& path, const std::string& name, engine::Transform& parent) {
  // The result can be null, so the name is set conditionally and the car and obstacle loops test
  // it before use.
  GameObject* made = engine::Instantiate(path, &parent);
  if (made) made->SetName(name);
  return made;
}

}  // namespace

// Expects RegisterLaneWorldScene to have run with the same settings, since the block, car and
// obstacle counts here decide which template paths are requested.
void BuildLaneWorld(const LaneWorldSettings& settings) {
  BuildSingletons();
  KeepBlockVolumesApart(engine::Engine::Current());
  // The run's hubs first: the game state, then the input manager and its controls.
  GameObject* run = GameObject::Create("Gameplay");
  auto* cars = run->AddComponent<game::PlayerCarsManager>();
  auto* controller = run->AddComponent<game::GameplayController>();
  controller->currentGameModeParameters.bullets = settings.bullets;
  auto* state = run->AddComponent<game::GameplayState>();
  run->AddComponent<game::LevelManager>();
  GameObject* gui = GameObject::Create("GuiController");
  gui->AddComponent<game::GuiController>();
  gui->AddComponent<game::LoadingAnimation>();
  GameObject::Create("Lifes", &gui->GetTransform())->AddComponent<game::Lifes>();
  // The board router tells the promo-icon placer of every board change; it has no icons here.
  GameObject::Create("IconsManager", &gui->GetTransform())->AddComponent<game::IconsManager>()->patterns.resize(5);
  GameObject::Create("PluginsBinding")->AddComponent<game::PluginsBinding>();
  GameObject* economy = GameObject::Create("Economy");
  economy->AddComponent<game::VehicleUpgrades>();
  economy->AddComponent<game::TimeOffersController>();
  GameObject* input = GameObject::Create("InputManager");
  input->AddComponent<game::InputManager>();
  GameObject* steering = GameObject::Create("SteerControl", &gui->GetTransform());
  steering->AddComponent<game::ButtonSteer>();
  auto* coins = GameObject::Create("Coins")->AddComponent<game::CoinsSpawner>();

  // The world, under the floating origin.
  GameObject* world = GameObject::Create("World");
  // A floating origin moves the world back when the ride gets too far out, which keeps coordinates
  // small enough for float precision. Objects that must keep their place relative to the road
  // therefore belong under World.
  auto* origin = world->AddComponent<game::PositionReset>();
  origin->maxDistance = settings.originRadius;
  GameObject::Create("PhysicsTick", &world->GetTransform())->AddComponent<game::PhysicsTickHelper>();

  GameObject* lanes = GameObject::Create("Waypoints", &world->GetTransform());
  auto* traffic = lanes->AddComponent<game::WaypointManager>();
  traffic->numberOfLanes = settings.block.lanes;
  auto* path = lanes->AddComponent<game::PlayerWayManager>();
  // The player's path has a single lane, while the traffic's waypoints use as many lanes as the
  // road block has.
  path->numberOfLanes = 1;

  GameObject* templates = GameObject::Create("VehicleTemplates", &world->GetTransform());
  // Parks the car originals 100 units below the origin, out of the way of the ride; the manager
  // gets references to them as its templates.
  templates->GetTransform().SetPosition({0.0f, -100.0f, 0.0f});
  GameObject* vehicles = GameObject::Create("Traffic", &world->GetTransform());
  auto* trafficManager = vehicles->AddComponent<game::EnemyVehicleManager>();
  trafficManager->vehicleInstancesCount = settings.carCopies;
  // A car joins the template list when its object was made and carries an EnemyVehicle. Otherwise
  // it is skipped and the loop goes on, so the list can be shorter than the settings.
  for (const LaneCarShape& car : settings.cars)
    if (GameObject* made = Authored(CarPath(car), car.name, templates->GetTransform()))
      if (auto* vehicle = made->GetComponent<game::EnemyVehicle>()) trafficManager->enemyVehicleTemplates.emplace_back(vehicle);

  GameObject* road = GameObject::Create("Terrain", &world->GetTransform());
  GameObject* blockTemplates = GameObject::Create("Templates", &road->GetTransform());
  for (int i = 0; i < settings.blockTemplates; ++i)
    Authored(BlockPath(i), "Block" + std::to_string(i), blockTemplates->GetTransform());
  // Added once the blocks exist. Unlike the car and obstacle managers it is handed no list, so the
  // blocks' place under Templates is the link this scene gives it.
  auto* terrain = road->AddComponent<game::TerrainManager>();
  terrain->terrainLength = settings.terrainLength;
  // Nothing in the game announces a block to the obstacles; this scene does, on placement.
  terrain->ElementPlaced.Add(coins, [coins](game::TerrainElement& block) { coins->OnCoinsSetEvent(&block); });

  GameObject* obstacles = GameObject::Create("Obstacles", &world->GetTransform());
  GameObject* obstacleTemplates = GameObject::Create("ObstacleTemplates", &world->GetTransform());
  auto* obstacleManager = obstacles->AddComponent<game::TerrainObstacleManager>();
  obstacleManager->obstacleInstancesCount = settings.obstacleCopies;
  obstacleManager->numOfStaticObstaclesPerTerrainBlock = settings.obstacleRate;
  for (int i = 0; i < static_cast<int>(settings.obstacles.size()); ++i)
    if (GameObject* made = Authored(ObstaclePath(i), "Obstacle" + std::to_string(i), obstacleTemplates->GetTransform())) {
      // Obstacles are lowered one at a time because their parent stays at the origin, whereas the
      // cars are lowered through theirs.
      made->GetTransform().SetPosition({0.0f, -100.0f, 0.0f});
      if (auto* obstacle = made->GetComponent<game::Obstacle>()) obstacleManager->obstacleTypes.emplace_back(obstacle);
    }

  // The bike, its record in the run's hubs, and the bullets it fires.
  const LaneBike bike = BuildLaneBike(settings.bike, &world->GetTransform());
  game::VehicleBehaviour* vehicle = bike.vehicle;
  auto* driver = vehicle->GetGameObject().GetComponent<game::LaneVehicleContoller>();
  auto* look = vehicle->GetGameObject().GetComponent<game::ModelBikeBehaviour>();
  // The record is filled by hand here, with no second part given. The driver and look come from
  // component lookups on the vehicle, so both components must be on that same object.
  cars->actualCar = game::PlayerCarsManager::PlayerCar(vehicle, nullptr, driver, look);
  cars->carObject = &vehicle->GetGameObject();
  // The bike is now known to the car manager, the game state and the run controller. Code that
  // swaps the bike has to update these references together, or the hubs will disagree about which
  // one is being ridden.
  state->playerCar = vehicle;
  controller->vehicleController = driver;

  GameObject* bullets = GameObject::Create("Bullets", &world->GetTransform());
  auto* gun = bullets->AddComponent<game::BulletManager>();
  // The gun is given a template path and not an object, so that path must be registered before a
  // shot is fired.
  gun->bulletTemplate = kLaneBulletPath;
  gun->bulletsParent = &bullets->GetTransform();
  // This is the transform of the bike's model and not of the vehicle object that the hubs hold.
  gun->playerCar = &bike.model->GetTransform();
  gun->leftPos = bike.leftMuzzle;
  gun->rightPos = bike.rightMuzzle;
  // The steering object was made with the GUI, but its controls need the gun, so they are
  // completed at this point.
  BuildLaneControls(*steering->GetComponent<game::ButtonSteer>(), *gun);

  // Without this setting the bike gets neither the mark nor the smoke component. The mark builder
  // below is created in both cases.
  if (settings.skidMarks) {
    auto* marks = vehicle->GetGameObject().AddComponent<game::SkideMarkCarCont>();
    marks->SkideMarksOn = true;
    marks->isMotor = true;
    vehicle->GetGameObject().AddComponent<game::WheelsSmog>();
  }
  // Under the floating origin, so the marks shift with the road they were drawn on.
  GameObject::Create("Skidmarks", &world->GetTransform())->AddComponent<engine::SkidMarkBuilder>();
  BuildEffects();

  GameObject* camera = GameObject::Create("MainCamera");
  camera->SetTag("CarCamera");
  camera->AddComponent<game::VehicleCameras>();
  camera->AddComponent<game::CameraSettings>();
  // The board router tells the camera switch of every board change (the run's end too).
  camera->AddComponent<game::CameraSwitcher>();
}

// Prepares the engine for later builds and creates no scene objects itself. The template paths do
// not contain the scene name, so two lane scenes on one engine would register the same paths.
void RegisterLaneWorldScene(engine::Engine& engine, const LaneWorldSettings& settings, const std::string& sceneName) {
  RegisterSingletonTemplates(engine);
  RegisterEffectTemplates(engine);
  RegisterLaneWorldTemplates(engine);
  KeepGuiApart(engine);
  auto& resources = engine.GetResources();
  // The block shape is copied into the builder, because templates are built on demand and the
  // caller's settings may be gone by then. The index is copied too, so each block keeps its own
  // number.
  for (int i = 0; i < settings.blockTemplates; ++i)
    resources.RegisterTemplate(BlockPath(i), [i, shape = settings.block] { return &BuildLaneBlock("Block" + std::to_string(i), shape)->GetGameObject(); });
  for (const LaneCarShape& car : settings.cars)
    resources.RegisterTemplate(CarPath(car), [car] { return &BuildLaneCar(car)->GetGameObject(); });
  // Copies the size of one obstacle instead of the whole list. Index i gives both the path and the
  // name, as in the loop that instantiates them.
  for (int i = 0; i < static_cast<int>(settings.obstacles.size()); ++i)
    resources.RegisterTemplate(ObstaclePath(i), [i, size = settings.obstacles[static_cast<std::size_t>(i)]] {
      return &BuildLaneObstacle("Obstacle" + std::to_string(i), size)->GetGameObject();
    });
  // The scene keeps its own copy of the settings, so later changes by the caller do not reach it
  // and its counts still match the templates registered above.
  engine.RegisterScene(sceneName, [settings] { BuildLaneWorld(settings); });
}

}  // namespace content
