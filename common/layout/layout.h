#pragma once

// The layout vocabulary every screen is built with. Canvas points on the
// 1080 x 1920 reference canvas; the canvas grows with a taller or wider
// window, so screens pin their parts to its edges rather than to fixed
// coordinates: the header to the top, play controls to the bottom, content
// centred in what is left. Colours and text come by name (palette.h,
// text_style.h), boxes by pin (pin.h), and stacks place their children
// (widgets.h). A screen's root, with its canvas, the theme's background and
// the loading cover's "scene ready", is shell/screen_root.h.
//
// A whole sub-screen, as a scene builder:
//
//   void BuildCoinsScreen(Engine& engine) {
//     Screen screen = BuildScreenRoot(engine, "CoinsScreen");
//     GameObject& page = ui::AddPage(*screen.root);
//     Instantiate(InfoContainerTemplate(), page).Setup();
//     ui::AddButton(page, "Back", "BACK", ui::ButtonStyles::Secondary.Small(), {200, 120},
//                   ui::Pin::TopLeft({60, 170}));
//     GameObject& offers = ui::AddColumn(page, "Offers", 820, 20, ui::Pin::Top(330));
//     ui::AddLabel(offers, "Title", "GET COINS", ui::TextStyles::Heading, {820, 100});
//     for (const Offer& offer : Offers()) {
//       ui::AddButton(offers, offer.name, offer.caption, ui::ButtonStyles::Secondary, {820, 130});
//     }
//     ui::AddButton(page, "Watch", "WATCH AN ADVERT", ui::ButtonStyles::Primary, {560, 150},
//                   ui::Pin::Bottom(105));
//   }

#include "common/layout/palette.h"
#include "common/layout/pin.h"
#include "common/layout/text_style.h"
#include "common/layout/widgets.h"
