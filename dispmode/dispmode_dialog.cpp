#include "dispmode/dispmode_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_ask.H>

#include "dispmode/dispmode_icon.h"
#include "dispmode/resolution_setting.h"

namespace dispmode {

namespace {

// The layout is given in dialog units of an 8-point dialog font: a unit is a
// quarter of its average character width (6 pixels) across and an eighth of
// its height (13 pixels) down.
int dlu_x(int units) { return (units * 6 + 2) / 4; }
int dlu_y(int units) { return (units * 13 + 4) / 8; }
constexpr Fl_Fontsize font_size = 11;

const char* const not_found_text =
    "Setting file not found!\n\nThis program must run in the\nappropriate Tessmor X or\nTessmor Lumarindale folder!";

// A static text that follows a dialog's rule for labels: "&&" shows one "&".
class dialog_text : public Fl_Box {
public:
    dialog_text(int x, int y, int w, int h, const char* text, Fl_Align align) : Fl_Box(x, y, w, h, text)
    {
        set_flag(SHORTCUT_LABEL);
        labelsize(font_size);
        this->align(align | FL_ALIGN_INSIDE);
    }
};

uint8_t icon_pixels[icon_size * icon_size * 4];
Fl_RGB_Image* icon_image = nullptr;

void show_about_box(Fl_Window* owner)
{
    Fl_Double_Window box(dlu_x(235), dlu_y(55), "About Dispmode");
    box.set_modal();
    box.position(owner->x() + (owner->w() - box.w()) / 2, owner->y() + (owner->h() - box.h()) / 2);
    Fl_Box picture(dlu_x(11), dlu_y(17), icon_size, icon_size);
    picture.image(icon_image);
    dialog_text text(dlu_x(40), dlu_y(10), dlu_x(120), dlu_y(8), "Dispmode Version 1.0", FL_ALIGN_LEFT);
    Fl_Return_Button ok(dlu_x(178), dlu_y(7), dlu_x(50), dlu_y(16), "OK");
    ok.labelsize(font_size);
    ok.callback([](Fl_Widget* w, void*) { w->window()->hide(); });
    box.end();
    box.show();
    while (box.shown()) Fl::wait();
}

}  // namespace

int run_dispmode_dialog()
{
    draw_dispmode_icon(icon_pixels);
    Fl_RGB_Image icon(icon_pixels, icon_size, icon_size, 4);
    icon_image = &icon;
    // Every window of the program, the message boxes too, shows the icon.
    Fl_Window::default_icon(&icon);

    resolution_entry_count = read_resolution_setting();
    if (resolution_entry_count == 0) {
        fl_message_hotspot(0);
        fl_message_title("Dispmode");
        fl_alert("%s", not_found_text);
        return 0;
    }

    Fl_Double_Window window(dlu_x(204), dlu_y(86), "Dispmode v 1.0");
    dialog_text heading(dlu_x(7), dlu_y(7), dlu_x(190), dlu_y(13), "Tessmor X && Lumarindale resolution setting utility",
                        FL_ALIGN_CENTER);
    dialog_text game_label(dlu_x(34), dlu_y(25), dlu_x(44), dlu_y(8), "Game:", FL_ALIGN_LEFT);
    Fl_Output game(dlu_x(80), dlu_y(22), dlu_x(89), dlu_y(12));
    game.textsize(font_size);
    game.value(game_name(resolution_entry_count));
    game.deactivate();
    dialog_text list_label(dlu_x(34), dlu_y(42), dlu_x(44), dlu_y(8), "Resolution:", FL_ALIGN_LEFT);
    Fl_Choice list(dlu_x(80), dlu_y(40), dlu_x(89), dlu_y(13));
    list.textsize(font_size);
    for (int i = 0; i < resolution_entry_count; i++) {
        char text[16];
        resolution_text(i, text, sizeof text);
        list.add(text);
    }
    list.value(selected_resolution);
    list.callback([](Fl_Widget* w, void*) { choose_resolution(static_cast<Fl_Choice*>(w)->value()); });
    // Every pick is a choice, the row already shown too: a stored desktop
    // size or automatic value shows as 800x600, and picking that row is
    // how the player asks for 800x600.
    list.when(FL_WHEN_RELEASE_ALWAYS);

    Fl_Return_Button save(dlu_x(31), dlu_y(63), dlu_x(66), dlu_y(16), "Save && Exit");
    save.labelsize(font_size);
    save.callback(
        [](Fl_Widget* w, void* data) {
            // What the list shows now is what is written; no selection is 255.
            int row = static_cast<Fl_Choice*>(data)->value();
            selected_resolution = row < 0 ? 255 : static_cast<uint8_t>(row);
            write_resolution_setting();
            w->window()->hide();
        },
        &list);
    Fl_Button cancel(dlu_x(106), dlu_y(63), dlu_x(66), dlu_y(16), "Cancel");
    cancel.labelsize(font_size);
    cancel.callback([](Fl_Widget* w, void*) { w->window()->hide(); });
    // The About box has no window menu to live in here: a button of its own.
    Fl_Button about(dlu_x(180), dlu_y(63), dlu_x(17), dlu_y(16), "?");
    about.labelsize(font_size);
    about.tooltip("About Dispmode...");
    about.callback([](Fl_Widget* w, void*) { show_about_box(w->window()); });
    window.end();
    window.icon(&icon);
    window.position((Fl::w() - window.w()) / 2, (Fl::h() - window.h()) / 2);
    // Escape and the close box end the dialog without writing (the default).
    window.show();
    return Fl::run();
}

}  // namespace dispmode
