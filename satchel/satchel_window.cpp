#include "satchel/satchel_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "satchel/bundle_copy.h"
#include "satchel/documents_folder.h"
#include "satchel/pack_state.h"
#include "satchel/satchel_icon.h"
#include "satchel/user_file_bundle.h"

namespace satchel {

namespace {

constexpr int window_width = 650;
constexpr int window_height = 200;
constexpr int menu_height = 25;
constexpr Fl_Fontsize font_size = 13;

const char instructions[] = "Pack and save Tessmor Lumarindale user files by menu: File > Pack and Save (or Ctrl+S).";
const char save_title[] = "Save file";

// The About box is laid out in dialog units of an 8-point dialog font: a unit
// is a quarter of its average character width (6 pixels) across and an eighth
// of its height (13 pixels) down.
int dlu_x(int units) { return (units * 6 + 2) / 4; }
int dlu_y(int units) { return (units * 13 + 4) / 8; }

uint8_t icon_pixels[icon_size * icon_size * 4];

// The main window: Escape does not close it (it has no dialog's Cancel), and
// Alt+/ and Alt+? open the About box.
class main_window : public Fl_Double_Window {
public:
    main_window() : Fl_Double_Window(window_width, window_height, "Satchel") {}
    int handle(int event) override;
};

main_window* window = nullptr;
Fl_Box* status = nullptr;
// What the last packing came to; before any, whether there is anything to
// pack here at all.
pack_result last_pack = pack_result::packed;

void show_about_box()
{
    Fl_Double_Window box(dlu_x(218), dlu_y(63), "About Satchel");
    box.set_modal();
    box.position(window->x() + (window->w() - box.w()) / 2, window->y() + (window->h() - box.h()) / 2);
    Fl_Box text(dlu_x(24), dlu_y(14), dlu_x(169), dlu_y(8), "Satchel, Version 1.0");
    text.labelsize(font_size - 1);
    text.align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
    Fl_Return_Button ok(dlu_x(83), dlu_y(42), dlu_x(50), dlu_y(14), "OK");
    ok.labelsize(font_size - 1);
    ok.callback([](Fl_Widget* w, void*) { w->window()->hide(); });
    box.end();
    box.show();
    while (box.shown()) Fl::wait();
}

int main_window::handle(int event)
{
    if (event == FL_SHORTCUT && (Fl::event_state() & FL_ALT)) {
        const char* text = Fl::event_text();
        if (Fl::event_key() == '/' || (text && (text[0] == '/' || text[0] == '?'))) {
            show_about_box();
            return 1;
        }
    }
    return Fl_Double_Window::handle(event);
}

void redraw_window()
{
    status->label(pack_status_text(pack_state, last_pack));
    window->redraw();
    // Painted now: the packing that follows holds the event loop until it
    // is done.
    Fl::flush();
}

bool pack()
{
    last_pack = pack_user_files();
    return last_pack == pack_result::packed;
}

void error_box(const char* text)
{
    fl_message_title("Error");
    fl_alert("%s", text);
}

void refuse() { error_box(pack_failure_text(last_pack)); }

// The first list of a window's widgets, searched depth first.
Fl_Choice* first_list(Fl_Group* group)
{
    for (int i = 0; i < group->children(); i++) {
        Fl_Widget* child = group->child(i);
        if (auto* list = dynamic_cast<Fl_Choice*>(child)) return list;
        if (Fl_Group* inner = child->as_group())
            if (Fl_Choice* list = first_list(inner)) return list;
    }
    return nullptr;
}

// FLTK's own Save dialog (where GTK's is not to be had) shows the file type
// in a list too narrow for it: once the dialog is up, it is widened until
// the type reads whole. GTK's dialog is no FLTK window and is left alone.
void fit_file_type(void*)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (w == window || !w->label() || std::strcmp(w->label(), save_title) != 0) continue;
        Fl_Choice* list = first_list(w);
        if (!list || !list->text()) return;
        // The text, the room the list keeps left of it and its arrow.
        constexpr int list_margin = 36;
        fl_font(list->textfont(), list->textsize());
        int wanted = static_cast<int>(fl_width(list->text())) + list_margin;
        int grow = std::min(wanted - list->w(), Fl::w() - w->w());
        if (grow > 0) w->resize(std::max(0, w->x() - grow / 2), w->y(), w->w() + grow, w->h());
        return;
    }
}

// The Save dialog until the player gives a name that may be written, or
// cancels (empty).
std::string ask_target()
{
    std::string folder = documents_folder();
    std::string name = "VK_userdata";
    for (;;) {
        Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
        chooser.title(save_title);
        chooser.filter(bundle_file_type);
        chooser.directory(folder.c_str());
        // In full: FLTK's own dialog takes a bare name as one in the current
        // folder, not in the dialog's.
        std::string preset = folder + "/" + name;
        chooser.preset_file(preset.c_str());
        Fl::add_timeout(0.0, fit_file_type);
        int shown = chooser.show();
        Fl::remove_timeout(fit_file_type);
        if (shown != 0 || !chooser.filename() || !chooser.filename()[0]) return "";
        // The default extension is added before the overwrite question, so
        // the question is asked of the file that will be written.
        std::string target = with_default_extension(chooser.filename());
        struct stat st;
        if (stat(target.c_str(), &st) != 0) return target;
        fl_message_title("Confirm Save As");
        if (fl_choice("%s already exists.\nDo you want to replace it?", "No", "Yes", nullptr, target.c_str()) == 1)
            return target;
        size_t slash = target.find_last_of('/');
        folder = slash == std::string::npos ? folder : target.substr(0, slash);
        name = slash == std::string::npos ? target : target.substr(slash + 1);
    }
}

void save()
{
    std::string target = ask_target();
    if (target.empty()) return;
    switch (copy_packed_file(target.c_str())) {
    case copy_result::no_source: error_box("Can't open source file."); return;
    case copy_result::no_target: error_box("Can't open target file."); return;
    case copy_result::write_failed: error_box("Can't write target file."); return;
    case copy_result::done: break;
    }
    fl_message_title("Save info");
    fl_message("%s", "Save succeeded. Application will be closed now.");
    window->hide();
}

const pack_steps window_steps = {redraw_window, pack, save, refuse};

// One step of the packing after each round of the event loop, as long as
// steps are due.
void next_step(void*)
{
    if (advance_pack_state(window_steps)) Fl::add_timeout(0.0, next_step);
}

void pack_and_save(Fl_Widget*, void*)
{
    uint8_t before = pack_state;
    request_pack_and_save();
    if (pack_state != before) Fl::add_timeout(0.0, next_step);
}

}  // namespace

int run_satchel_window()
{
    draw_satchel_icon(icon_pixels);
    Fl_RGB_Image icon(icon_pixels, icon_size, icon_size, 4);
    Fl_Window::default_icon(&icon);
    fl_message_hotspot(0);

    main_window w;
    window = &w;
    w.xclass("SATCHEL");
    w.color(FL_WHITE);
    Fl_Menu_Bar menu(0, 0, window_width, menu_height);
    menu.textsize(font_size);
    const Fl_Menu_Item items[] = {
        {"&File", 0, nullptr, nullptr, FL_SUBMENU, 0, 0, 0, 0},
        {"Pack and &Save", FL_CTRL + 's', pack_and_save, nullptr, FL_MENU_DIVIDER, 0, 0, 0, 0},
        {"E&xit", FL_ALT + FL_F + 4, [](Fl_Widget*, void*) { window->hide(); }, nullptr, 0, 0, 0, 0, 0},
        {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
        {"&Help", 0, nullptr, nullptr, FL_SUBMENU, 0, 0, 0, 0},
        {"&About ...", 0, [](Fl_Widget*, void*) { show_about_box(); }, nullptr, 0, 0, 0, 0, 0},
        {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
        {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
    };
    menu.copy(items);
    Fl_Box line1(5, menu_height + 5, window_width - 10, 15, instructions);
    line1.labelsize(font_size);
    line1.align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
    // Said at once where there is nothing to pack.
    if (!user_files_found()) last_pack = pack_result::no_user_files;
    Fl_Box line2(5, menu_height + 20, window_width - 10, 15, pack_status_text(pack_state, last_pack));
    line2.labelsize(font_size);
    line2.align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
    status = &line2;
    w.end();
    w.icon(&icon);
    w.callback([](Fl_Widget* self, void*) {
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        self->hide();
    });
    w.position((Fl::w() - window_width) / 2, (Fl::h() - 250) / 2);
    w.show();
    return Fl::run();
}

}  // namespace satchel
