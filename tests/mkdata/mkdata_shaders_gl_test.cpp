// The generated shader file loaded by the game on a real GL context
// (headless: SDL's offscreen driver on Mesa): every shader becomes a linked
// program of the sprite pipeline.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "files/key_stream.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gl_internal.h"
#include "platform/system/system.h"
#include "shell/pixel_shaders.h"

namespace fs = std::filesystem;

namespace {

intptr_t no_proc(uint32_t, uintptr_t, intptr_t) { return 0; }

TEST(MkdataShadersGl, GeneratedShadersBecomeLinkedPrograms)
{
    const fs::path out = MKDATA_GENERATED;
    if (!fs::exists(out / "data")) GTEST_SKIP() << "run through ctest: needs the generated folder";
    ASSERT_TRUE(sys::create_window("shader test", no_proc));
    ASSERT_EQ(gfx::device_create(sys::native_window(), {8, 8, 0}), gfx::ok);
    fs::path old = fs::current_path();
    fs::current_path(out);
    ASSERT_TRUE(files::load_key_stream());
    EXPECT_EQ(shell::load_pixel_shaders(), 1);
    fs::current_path(old);
    ASSERT_EQ(shell::shader_count, 3);
    for (const shell::shader_entry& e : shell::shader_table) {
        ASSERT_NE(e.shader, nullptr);
        EXPECT_EQ(glIsProgram(e.shader->program), GL_TRUE);
        GLint linked = 0;
        glGetProgramiv(e.shader->program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (shell::shader_entry& e : shell::shader_table) gfx::pixel_shader_release(e.shader);
    gfx::device_release();
    sys::destroy_window();
}

}  // namespace
