/*
 * Builds the tile-drag round's scene in code. BuildTestGameScene makes the screen root, the board,
 * the overlays and the extras, then adds the controller and wires it. BuildBoard returns handles
 * to what it made; WireBoard copies them into the controller and connects the submit and backspace
 * buttons. Order matters within a parent: what is added later lies above what was added earlier,
 * for drawing and for touches. Of the two templates, the history row's is used here and the letter
 * tile's is handed to the controller.
 */
#include "board_drag/test_game_scene.h"

#include <cmath>
#include <string>
#include <string_view>

#include "board_drag/drop_zone.h"
#include "board_drag/guess_tile.h"
#include "round/burst_point.h"
#include "round/round_screen_overlays.h"
#include "board_drag/tile_mover.h"
#include "board_drag/tile_spawner.h"
#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_group.h"
#include "common/layout/widgets.h"
#include "common/scene_names.h"
#include "shell/background_controller.h"
#include "shell/screen_root.h"

namespace zr {

namespace {

using namespace TestGameLayout;

// The equipped theme's sprites carry their own colours; a white tint shows them as they are.
constexpr Color kThemed{255, 255, 255, 255};
constexpr Color kTileFace{244, 234, 210, 255};  // warm, apart from the sockets and the page
constexpr Color kSocketColor{210, 214, 222, 255};
// History sockets let the theme's background through: the rim alone carries the theme.
constexpr Color kHistorySocketTint{255, 255, 255, 80};
constexpr Color kKeyColor{222, 225, 232, 255};
constexpr ui::TextStyle kKeyLetter{64, {30, 34, 44, 255}};
constexpr ui::TextStyle kTileLetter{84, {30, 34, 44, 255}};
// The longest row has ten keys: 10 * 96 + 9 * 8 = 1032, which fits the bank's width of 1080. A
// wider key or gap must keep within that.
constexpr Vec2 kKeySize{96, 128};
constexpr float kKeySpacing = 8;
constexpr float kKeyRowSpacing = 12;
// Wide enough for both slot lists: five normal slots span 5 * 150 + 4 * 20 = 830 and six hard ones
// 6 * 150 + 5 * 10 = 950.
constexpr Vec2 kRowSize{1010, 200};
// The last row's seven keys span 7 * 96 + 6 * 8 = 720, so it ends 360 right of centre. The
// backspace button, 150 wide and centred at 435, starts exactly there; changing the row or the key
// size means moving that button too.
constexpr std::string_view kKeyRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};

// Horizontal offsets of `count` tiles of the tile size, `spacing` apart,
// centred on 0.
float SlotOffset(int index, int count, float spacing) {
  const float pitch = TileSize + spacing;
  // Five slots 20 apart have a pitch of 170 and sit at -340, -170, 0, 170 and 340. Six slots 10
  // apart have a pitch of 160 and run from -400 to 400, with none at 0.
  return (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * pitch;
}

// The clip holds a handle, not a reference, so a tile destroyed during its reveal is left alone.
// At 0.35 s it is shorter than the controller's 0.4 s reveal step, so one tile lies flat before
// the next starts to turn.
AnimationClip RevealClip(Handle<DragTile> tile) {
  AnimationClip clip;
  clip.seconds = RevealSeconds;
  // The tile turns edge-on, shows its score on the way back and lands flat.
  clip.apply = [tile](float t) {
    auto* revealed = tile.Get();
    if (revealed == nullptr) return;
    // The height goes from 1 at t = 0 to 0.5 at t = 0.25, 0 at t = 0.5 and back to 1 at t = 1. The
    // colour changes from the halfway point on, when the tile is at its thinnest and the switch
    // can't be seen.
    revealed->rectTransform().SetScale({1, std::abs(1 - 2 * t)});
    if (t >= 0.5f) revealed->SetColorBasedOffCorrectness();
  };
  clip.onEnd = [tile] {
    if (auto* revealed = tile.Get()) {
      // The final scale and colour are set outright, so they don't depend on how close to 1 the
      // last step came.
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
    Image& socket = ui::AddImage(row, name + std::to_string(i), "tile_socket", kThemed, {TileSize, TileSize},
                                 ui::Pin::Centre({SlotOffset(i, count, spacing), 0}));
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
    Image& image = ui::AddImage(row, name + std::to_string(i), "tile_back", kHistorySocketTint, {TileSize, TileSize},
                                ui::Pin::Centre({SlotOffset(i, count, spacing), 0}));
    // The history is built above the dead zone, so its sockets must not take hits: a tile let go
    // over them still falls to the dead zone.
    image.SetRaycastTarget(false);
    sockets.push_back(MakeHandle(image.gameObject().AddComponent<GuessTile>()));
  }
  return sockets;
}

TileSpawner& AddSpawner(GameObject& keys, char letter) {
  // The letter goes into the object's name and the label's text; the spawner component itself is
  // given none here.
  Image& face = ui::AddImage(keys, std::string("Spawner") + letter, "key", kKeyColor, kKeySize);
  face.gameObject().AddComponent<HitGroup>();
  ui::AddLabel(face.gameObject(), "letter", std::string(1, letter), kKeyLetter, kKeySize);
  return face.gameObject().AddComponent<TileSpawner>();
}

// The QWERTY bank, a column of rows just above the submit button.
std::vector<Handle<TileSpawner>> AddLetterBank(GameObject& board) {
  std::vector<Handle<TileSpawner>> spawners;
  GameObject& bank = ui::AddColumn(board, "LetterBank", 1080, kKeyRowSpacing, ui::Pin::Bottom(BankMargin));
  for (std::size_t row = 0; row < std::size(kKeyRows); ++row) {
    GameObject& keys = ui::AddRow(bank, "Row" + std::to_string(row), kKeySize.y, kKeySpacing);
    // Spawners are listed in reading order, from Q to M, which is the order the controller
    // receives.
    for (char letter : kKeyRows[row]) spawners.push_back(MakeHandle(AddSpawner(keys, letter)));
  }
  return spawners;
}

// The history rows, centred between the header and the guess row.
std::vector<Handle<PreviousGuessLocation>> AddHistory(GameObject& board) {
  // The band starts 165 below the canvas top and ends 775 + 200 = 975 above its bottom, which is
  // the top edge of the guess row.
  GameObject& band = ui::AddBox(board, "History", {}, ui::Pin::Fill({HistoryTop, 0, GuessRowMargin + kRowSize.y, 0}));
  std::vector<Handle<PreviousGuessLocation>> rows;
  for (int i = 0; i < HistoryRows; ++i) {
    auto& row = Instantiate(PreviousGuessLocationTemplate(), band);
    row.gameObject().SetName("PreviousGuess" + std::to_string(i));
    // Six rows give -2.5 to 2.5, so with a pitch of 122 their centres run from -305 to 305. A row
    // is drawn 150 * 0.7 = 105 high, which leaves 17 between neighbours.
    const float fromMiddle = static_cast<float>(i) - static_cast<float>(HistoryRows - 1) / 2;
    row.rectTransform().SetPosition({0, fromMiddle * HistoryRowPitch});
    rows.push_back(MakeHandle(row));
  }
  return rows;
}

// Carries the handles from BuildBoard to the wiring step, since the controller is added only after
// the overlays exist.
struct BoardPieces {
  Handle<GameObject> board;
  Handle<GameObject> deadZone;
  Handle<Image> containerImage;
  Handle<GameObject> guessRow;
  std::vector<Handle<DropZone>> normalSlots;
  std::vector<Handle<DropZone>> hardSlots;
  std::vector<Handle<PreviousGuessLocation>> history;
  std::vector<Handle<TileSpawner>> spawners;
  Handle<Button> backspace;
  Handle<Button> submit;
  Handle<GameObject> tileArea;
  Handle<TileMover> mover;
};

// The board spans the whole canvas, so its dead zone does too; everything on
// it is pinned to the bottom or centred across.
BoardPieces BuildBoard(GameObject& root) {
  BoardPieces pieces;
  GameObject& board = ui::AddLayer(root, "Board");
  pieces.board = board.handle();

  // Submit only acts on a complete row, when the dead zone is hidden; while
  // the dead zone shows it lies above the button and takes the tile.
  pieces.submit = MakeHandle(
      ui::AddButton(board, "Submit", "SUBMIT", ui::ButtonStyles::Primary, {560, 150}, ui::Pin::Bottom(SubmitMargin)));
  // Below everything else that takes a drop: a tile let go anywhere else is gone.
  GameObject& dead = ui::AddImage(board, "DeadZone", "", ui::Palette::Clear, {}, ui::Pin::Fill()).gameObject();
  // Added before the history, the guess row and the bank, so slots and keys lie above it and get a
  // touch first.
  dead.AddComponent<DropZone>().isDeadZone = true;
  pieces.deadZone = dead.handle();
  pieces.history = AddHistory(board);

  GameObject& guessRow = ui::AddBox(board, "GuessRow", kRowSize, ui::Pin::Bottom(GuessRowMargin));
  pieces.guessRow = guessRow.handle();
  Image& container = ui::AddImage(guessRow, "Container", "tile_container", kThemed, {}, ui::Pin::Fill());
  container.SetRaycastTarget(false);
  pieces.containerImage = MakeHandle(container);
  GameObject& slots = ui::AddLayer(guessRow, "GuessSlots");
  // Both lists occupy the same frame, so only one may be active at a time. The five slots show
  // until the controller picks the list for the round.
  pieces.normalSlots = AddSlots(slots, "NormalSlot", 5, NormalSlotSpacing, true);
  pieces.hardSlots = AddSlots(slots, "HardSlot", 6, HardSlotSpacing, false);

  pieces.spawners = AddLetterBank(board);
  // Beside the bank's last row, to the right of M.
  pieces.backspace = MakeHandle(ui::AddButton(board, "Backspace", "DEL", ui::ButtonStyles::Primary, {150, 128},
                                              ui::Pin::Bottom(BankMargin, 435)));

  // Tiles draw above the slots and the bank; the carrier above them all. The
  // tiles hang from where the guess row hangs, so a slot's tile stays on its
  // slot when the window changes shape.
  pieces.tileArea = ui::AddBox(board, "TileArea", kRowSize, ui::Pin::Bottom(GuessRowMargin)).handle();
  // The carrier shares the guess row's size and pin, so a tile is offset from it just as its slot
  // is from the row. Moved onto a history row and brought to that row's scale, it therefore sets
  // each tile on the matching socket.
  GameObject& carrier = ui::AddBox(board, "TileMover", kRowSize, ui::Pin::Bottom(GuessRowMargin));
  pieces.mover = MakeHandle(carrier.AddComponent<TileMover>());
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
  // The listeners keep a handle, so a click that comes after the controller is gone does nothing.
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
    Image& face = ui::AddImage(parent, "DragTile", "tile_front", kTileFace, {TileSize, TileSize});
    GameObject& root = face.gameObject();
    auto& group = root.AddComponent<HitGroup>();
    Image& back = ui::AddImage(root, "Back", "tile_back", kSocketColor, {TileSize, TileSize});
    // The back must not take hits, so touches go to the face on the root, where the hit group and
    // the tile component are.
    back.SetRaycastTarget(false);
    back.gameObject().SetActive(false);
    GameObject& front = ui::AddBox(root, "Front", {TileSize, TileSize});
    TextLabel& letter = ui::AddLabel(front, "letter", "", kTileLetter, {TileSize, TileSize});
    auto& animator = root.AddComponent<Animator>();
    auto& tile = root.AddComponent<DragTile>();
    tile.canvasGroup = MakeHandle(group);
    tile.letterLabel = MakeHandle(letter);
    tile.backgroundImage = MakeHandle(face);
    tile.frontOfTile = front.handle();
    tile.backOfTile = MakeHandle(back);
    // The trigger comes last because its clip needs a handle to the finished tile. The name must
    // match the one used to start the reveal.
    animator.AddTrigger("reveal", RevealClip(MakeHandle(tile)));
    return tile;
  };
}

Template<PreviousGuessLocation> PreviousGuessLocationTemplate() {
  return [](GameObject& parent) -> PreviousGuessLocation& {
    GameObject& row = ui::AddBox(parent, "PreviousGuess", {kRowSize.x, TileSize});
    // Sockets are laid out at full tile size and the whole row is scaled, so their spacing shrinks
    // in step with them and stays in proportion to the guess slots.
    row.rectTransform().SetScale(HistoryScale);
    // Unlike the guess slots, both socket lists start active and overlap until the row's Setup
    // hides one of them.
    auto normal = AddSockets(row, "NormalSocket", 5, NormalSlotSpacing);
    auto hard = AddSockets(row, "HardSocket", 6, HardSlotSpacing);
    auto& location = row.AddComponent<PreviousGuessLocation>();
    location.normalGuessTiles = std::move(normal);
    location.hardGuessTiles = std::move(hard);
    return location;
  };
}

GameplayControllerNew& BuildTestGameScene(Engine& engine, Preferences& preferences, Random& random,
                                          const PlaySceneExtras& extras) {
  const Screen screen = BuildScreenRoot(engine, std::string(SceneNames::TestGameScene), ScreenOptions::ForBoard());
  GameObject& root = *screen.root;
  // The screen root must carry a canvas; the result is dereferenced without a test.
  auto& canvas = *root.GetComponent<Canvas>();
  const BoardPieces pieces = BuildBoard(root);

  const RoundScreenOverlays overlays = BuildRoundScreenOverlays(root, preferences);
  if (extras) extras(root);

  // The controller's layout references are still empty at this point. They are filled by the
  // wiring below, which has to finish before the first frame.
  auto& controller = pieces.board->AddComponent<GameplayControllerNew>(preferences, random);
  WireBoard(controller, pieces, MakeHandle(canvas));
  // The burst point takes a handle to the controller, so it can be added only once the controller
  // exists.
  pieces.guessRow->AddComponent<BurstPoint<GameplayControllerNew>>(MakeHandle(controller));
  controller.backgroundController = MakeHandle(*screen.background);
  overlays.WireInto(controller);
  return controller;
}

void RegisterTestGameScene(SceneManager& scenes, Preferences& preferences, Random& random, PlaySceneExtras extras) {
  // The builder may run again each time the scene is loaded, so it keeps its own extras and passes
  // them without giving them up. It holds the preferences and the random source by reference, so
  // both must outlive the registration, not just one scene.
  scenes.Register(std::string(SceneNames::TestGameScene),
                  [&preferences, &random, extras = std::move(extras)](Engine& engine) {
                    BuildTestGameScene(engine, preferences, random, extras);
                  });
}

}  // namespace zr
