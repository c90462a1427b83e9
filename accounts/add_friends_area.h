#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/input_field.h"
#include "platform/engine/text_label.h"

namespace zr {

// The add-a-friend tab of the friends menu: an ID input, a search, and a card
// that shows the player found and confirms the friendship.
//
// The layout sets the references before the first frame; each may be left
// empty (a test drives the area without a screen). `error` shows a message
// for a number of seconds, as the shared error popup's FireErrorPopup does.
// Start installs the ID rule (AcceptIdCharacter) as the input's filter.
//
// Uses AccountUtility, FriendsListUtility and CloudStoreUtility through their
// Instances.
class AddFriendsArea : public Component {
 public:
  using ErrorPopupAction = std::function<void(const std::string& text, float seconds)>;

  Handle<InputField> input;
  Handle<GameObject> friendInfoArea;
  Handle<TextLabel> friendName;
  ErrorPopupAction error;

  void Start() override;

  // Hides the card and forgets the player it showed.
  void ShowArea();
  // The search: checks the typed ID and looks the account up.
  void OnSubmitClicked();
  // Befriends the player on the card, both ways.
  void OnCheckClicked();
  // Closes the card.
  void OnXClicked();

  const std::string& CurrentSearchedID() const { return _currentSearchedID; }
  const std::string& CurrentSearchedName() const { return _currentSearchedName; }
  bool IsCardShown() const;

  // The input rule: a typed character is taken only while the text is
  // shorter than an account ID, and upper-cased (a-z); 0 refuses it.
  static char32_t AcceptIdCharacter(const std::string& text, std::size_t index, char32_t added);

 private:
  void ShowError(const std::string& text);
  void SetCardShown(bool shown);
  void ShowFoundPlayer(const std::string& id, const std::string& name);

  std::string _currentSearchedID;
  std::string _currentSearchedName;
};

}  // namespace zr
