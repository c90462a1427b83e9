#include "board_drag/test_game_scene.h"

#include <cmath>
#include <string>
#include <string_view>

#include "board_drag/drop_zone.h"
#include "board_drag/guess_tile.h"
#include "round/round_screen_overlays.h"
#include "board_drag/tile_mover.h"
#include "board_drag/tile_spawner.h"
#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_group.h"
#include "shell/background_controller.h"
#include "common/scene_names.h"
#include "shell/shell_layout.h"

namespace zr {

namespace {

using namespace TestGameLayout;

constexpr Vec2 kCanvasCentre{540, 960};
constexpr Color kInvisible{255, 255, 255, 0};
constexpr Color kTileFace{244, 234, 210, 255};  // warm, apart from the sockets and the page
constexpr Color kSocketColor{210, 214, 222, 255};
// The equipped theme's sprites carry their own colours; a white tint shows them as they are.
constexpr Color kThemed{255, 255, 255, 255};
// History sockets let the theme's background through: the rim alone carries the theme.
constexpr Color kHistorySocketTint{255, 255, 255, 80};
constexpr Color kKeyColor{222, 225, 232, 255};
constexpr Color kLetterColor{30, 34, 44, 255};
constexpr Vec2 kKeySize{96, 128};
constexpr float kKeyPitch = 104;
constexpr float kFirstKeyRowY = 1250;
constexpr float kKeyRowPitch = 140;
constexpr std::string_view kKeyRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};

// Canvas coordinates to a position under a full-screen child of the root.
Vec2 Local(float canvasX, float canvasY) { return Vec2{canvasX, canvasY} - kCanvasCentre; }

GameObject& FullScreen(GameObject& parent, const std::string& name) {
  return ShellLayout::Place(parent.engine().CreateObject(name, &parent), {0, 0}, Canvas::ReferenceSize);
}

// Horizontal offsets of `count` tiles of the tile size, `spacing` apart,
// centred on 0.
float SlotOffset(int index, int count, float spacing) {
  const float pitch = TileSize + spacing;
  return (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * pitch;
}

AnimationClip RevealClip(Handle<DragTile> tile) {
  AnimationClip clip;
  clip.seconds = RevealSeconds;
  // The tile turns edge-on, shows its score on the way back and lands flat.
  clip.apply = [tile](float t) {
    auto* revealed = tile.Get();
    if (revealed == nullptr) return;
    revealed->rectTransform().SetScale({1, std::abs(1 - 2 * t)});
    if (t >= 0.5f) revealed->SetColorBasedOffCorrectness();
  };
  clip.onEnd = [tile] {
    if (auto* revealed = tile.Get()) {
      revealed->rectTransform().SetScale(1);
      revealed->SetColorBasedOffCorrectness();
    }
  };
  return clip;
}

std::vector<Handle<DropZone>> AddSlots(GameObject& row, const std::string& name, int count, float spacing,
                                       bool shown) {
  std::vector<Handle<DropZone>> slots;
  for (int i = 0; i < count; ++i) {
    Image& socket = ShellLayout::AddImage(row, name + std::to_string(i), "tile_socket", kThemed,
                                          {SlotOffset(i, count, spacing), 0}, {TileSize, TileSize});
    auto& zone = socket.gameObject().AddComponent<DropZone>();
    zone.SetIsGuessZone(true);
    socket.gameObject().SetActive(shown);
    slots.push_back(MakeHandle(zone));
  }
  return slots;
}

std::vector<Handle<GuessTile>> AddSockets(GameObject& row, const std::string& name, int count, float spacing) {
  std::vector<Handle<GuessTile>> sockets;
  for (int i = 0; i < count; ++i) {
    Image& image = ShellLayout::AddImage(row, name + std::to_string(i), "tile_back", kHistorySocketTint,
                                         {SlotOffset(i, count, spacing), 0}, {TileSize, TileSize});
    image.SetRaycastTarget(false);
    sockets.push_back(MakeHandle(image.gameObject().AddComponent<GuessTile>()));
  }
  return sockets;
}

TileSpawner& AddSpawner(GameObject& bank, char letter, Vec2 position) {
  Image& face = ShellLayout::AddImage(bank, std::string("Spawner") + letter, "key", kKeyColor, position, kKeySize);
  face.gameObject().AddComponent<HitGroup>();
  TextLabel& label = ShellLayout::AddLabel(face.gameObject(), "letter", std::string(1, letter), 64, {0, 0}, kKeySize);
  label.SetColor(kLetterColor);
  return face.gameObject().AddComponent<TileSpawner>();
}

std::vector<Handle<TileSpawner>> AddLetterBank(GameObject& board) {
  std::vector<Handle<TileSpawner>> spawners;
  GameObject& bank = FullScreen(board, "LetterBank");
  for (std::size_t row = 0; row < std::size(kKeyRows); ++row) {
    const auto keys = kKeyRows[row];
    const float y = kFirstKeyRowY + static_cast<float>(row) * kKeyRowPitch;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const float x = 540 + (static_cast<float>(i) - static_cast<float>(keys.size() - 1) / 2) * kKeyPitch;
      spawners.push_back(MakeHandle(AddSpawner(bank, keys[i], Local(x, y))));
    }
  }
  return spawners;
}

struct BoardPieces {
  Handle<GameObject> board;
  Handle<GameObject> deadZone;
  Handle<Image> containerImage;
  std::vector<Handle<DropZone>> normalSlots;
  std::vector<Handle<DropZone>> hardSlots;
  std::vector<Handle<PreviousGuessLocation>> history;
  std::vector<Handle<TileSpawner>> spawners;
  Handle<Button> backspace;
  Handle<Button> submit;
  Handle<GameObject> tileArea;
  Handle<TileMover> mover;
};

BoardPieces BuildBoard(GameObject& root) {
  BoardPieces pieces;
  GameObject& board = FullScreen(root, "Board");
  pieces.board = board.handle();

  // Submit only acts on a complete row, when the dead zone is hidden; while
  // the dead zone shows it lies above the button and takes the tile.
  pieces.submit = MakeHandle(ShellLayout::AddButton(board, "Submit", "SUBMIT", Local(540, 1740), {560, 150}));
  // Below everything else that takes a drop: a tile let go anywhere else is gone.
  Image& dead = ShellLayout::AddImage(board, "DeadZone", "", kInvisible, {0, 0}, Canvas::ReferenceSize);
  dead.gameObject().AddComponent<DropZone>().isDeadZone = true;
  pieces.deadZone = dead.gameObject().handle();

  for (int i = 0; i < HistoryRows; ++i) {
    auto& row = Instantiate(PreviousGuessLocationTemplate(), board);
    row.gameObject().SetName("PreviousGuess" + std::to_string(i));
    row.rectTransform().SetPosition(Local(540, FirstHistoryRowY + static_cast<float>(i) * HistoryRowPitch));
    pieces.history.push_back(MakeHandle(row));
  }

  Image& container = ShellLayout::AddImage(board, "Container", "tile_container", kThemed,
                                           Local(540, GuessRowY), {1010, 200});
  container.SetRaycastTarget(false);
  pieces.containerImage = MakeHandle(container);
  GameObject& slots = ShellLayout::Place(board.engine().CreateObject("GuessSlots", &board), Local(540, GuessRowY),
                                         {1010, 200});
  pieces.normalSlots = AddSlots(slots, "NormalSlot", 5, NormalSlotSpacing, true);
  pieces.hardSlots = AddSlots(slots, "HardSlot", 6, HardSlotSpacing, false);

  pieces.spawners = AddLetterBank(board);
  const float lastRowY = kFirstKeyRowY + 2 * kKeyRowPitch;
  pieces.backspace = MakeHandle(ShellLayout::AddButton(board, "Backspace", "DEL", Local(975, lastRowY), {150, 128}));

  // Tiles draw above the slots and the bank; the carrier above them all.
  pieces.tileArea = FullScreen(board, "TileArea").handle();
  GameObject& moverObject = ShellLayout::Place(board.engine().CreateObject("TileMover", &board),
                                               Local(540, GuessRowY), {1010, 200});
  pieces.mover = MakeHandle(moverObject.AddComponent<TileMover>());
  return pieces;
}

void WireBoard(GameplayControllerNew& controller, const BoardPieces& pieces, Handle<Canvas> canvas) {
  controller.normalGuessDropZones = pieces.normalSlots;
  controller.hardGuessDropZones = pieces.hardSlots;
  controller.spawners = pieces.spawners;
  controller.tileArea = pieces.tileArea;
  controller.dragTileTemplate = DragTileTemplate();
  controller.gameplayCanvas = canvas;
  controller.submitButton = pieces.submit;
  controller.deadZone = pieces.deadZone;
  controller.tileMover = pieces.mover;
  controller.previousGuesses = pieces.history;
  controller.containerImage = pieces.containerImage;
  controller.explosionPosition = {540, GuessRowY};
  auto self = MakeHandle(controller);
  pieces.submit->onClick.AddListener([self] {
    if (auto* board = self.Get()) board->SubmitButtonPressed();
  });
  pieces.backspace->onClick.AddListener([self] {
    if (auto* board = self.Get()) board->Backspace();
  });
}

}  // namespace

Template<DragTile> DragTileTemplate() {
  return [](GameObject& parent) -> DragTile& {
    Image& face = ShellLayout::AddImage(parent, "DragTile", "tile_front", kTileFace, {0, 0}, {TileSize, TileSize});
    GameObject& root = face.gameObject();
    auto& group = root.AddComponent<HitGroup>();
    Image& back = ShellLayout::AddImage(root, "Back", "tile_back", kSocketColor, {0, 0}, {TileSize, TileSize});
    back.SetRaycastTarget(false);
    back.gameObject().SetActive(false);
    GameObject& front = ShellLayout::Place(root.engine().CreateObject("Front", &root), {0, 0}, {TileSize, TileSize});
    TextLabel& letter = ShellLayout::AddLabel(front, "letter", "", 84, {0, 0}, {TileSize, TileSize});
    letter.SetColor(kLetterColor);
    auto& animator = root.AddComponent<Animator>();
    auto& tile = root.AddComponent<DragTile>();
    tile.canvasGroup = MakeHandle(group);
    tile.letterLabel = MakeHandle(letter);
    tile.backgroundImage = MakeHandle(face);
    tile.frontOfTile = front.handle();
    tile.backOfTile = MakeHandle(back);
    animator.AddTrigger("reveal", RevealClip(MakeHandle(tile)));
    return tile;
  };
}

Template<PreviousGuessLocation> PreviousGuessLocationTemplate() {
  return [](GameObject& parent) -> PreviousGuessLocation& {
    GameObject& row = ShellLayout::Place(parent.engine().CreateObject("PreviousGuess", &parent), {0, 0},
                                         {1010, TileSize});
    row.rectTransform().SetScale(HistoryScale);
    auto normal = AddSockets(row, "NormalSocket", 5, NormalSlotSpacing);
    auto hard = AddSockets(row, "HardSocket", 6, HardSlotSpacing);
    auto& location = row.AddComponent<PreviousGuessLocation>();
    location.normalGuessTiles = std::move(normal);
    location.hardGuessTiles = std::move(hard);
    return location;
  };
}

GameplayControllerNew& BuildTestGameScene(Engine& engine, Preferences& preferences, Random& random) {
  GameObject& root = engine.CreateObject(std::string(SceneNames::TestGameScene));
  auto& canvas = root.AddComponent<Canvas>();
  auto& background = Instantiate(BackgroundTemplate(), root);
  const BoardPieces pieces = BuildBoard(root);

  const RoundScreenOverlays overlays = BuildRoundScreenOverlays(root, preferences);

  auto& controller = pieces.board->AddComponent<GameplayControllerNew>(preferences, random);
  WireBoard(controller, pieces, MakeHandle(canvas));
  controller.backgroundController = MakeHandle(background);
  overlays.WireInto(controller);
  return controller;
}

void RegisterTestGameScene(SceneManager& scenes, Preferences& preferences, Random& random) {
  scenes.Register(std::string(SceneNames::TestGameScene),
                  [&preferences, &random](Engine& engine) { BuildTestGameScene(engine, preferences, random); });
}

}  // namespace zr
