/*
 * Runs translated pixel shaders on a real GL 3.3 core context so tests can compare the float
 * results. `start` creates a hidden 4 x 4 SDL window, its context, and a vertex array and buffer
 * holding a full-screen quad, all kept in file-level statics. `draw` needs that state, so `start`
 * must succeed first; `stop` releases it. Each `draw` compiles the fixed vertex shader together
 * with the prelude, the translated GLSL and a `main` wrapper, then renders into an RGBA32F texture
 * attached to a framebuffer. It binds up to two sampler pictures, reads the floats back and
 * deletes every GL object it made before returning.
 */
#include "tests/platform/shader_gl_harness.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace shader_harness {

namespace {

// Shared by start, draw and stop; a non-null `context` means the harness has been started.
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
GLuint vao = 0, vbo = 0;

// Maps the quad's corners from -1..1 to texture coordinates 0..1, so pixel x of a 4-wide target
// samples at (x + 0.5) / 4. `a_colour` has no array behind it and takes the constant set with
// glVertexAttrib4fv.
const char* const vertex_source =
    "#version 330 core\n"
    "layout(location = 0) in vec2 a_pos;\n"
    "layout(location = 1) in vec4 a_colour;\n"
    "out vec2 v_texcoord;\n"
    "out vec4 v_colour;\n"
    "void main() { v_texcoord = a_pos * 0.5 + 0.5; v_colour = a_colour; gl_Position = vec4(a_pos, 0.0, 1.0); }\n";

// The declarations the translator's output relies on, as the sprite pipeline writes them.
const char* const fragment_prelude =
    "#version 330 core\n"
    "in vec2 v_texcoord;\n"
    "in vec4 v_colour;\n"
    "uniform sampler2D u_s0;\n"
    "uniform sampler2D u_s1;\n"
    "uniform vec4 u_c[32];\n"
    "out vec4 o;\n";

// Returns 0 on failure, with `error` holding the info log followed by the full source.
GLuint compile(GLenum kind, const std::string& source, std::string& error)
{
    const GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("compile: ") + log + "\n" + source;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Float texture with nearest filtering, so each pixel reads exactly one texel's unrounded values;
// repeat wrapping applies outside 0..1.
GLuint upload(const picture& p)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, p.width, p.height, 0, GL_RGBA, GL_FLOAT, p.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

}  // namespace

bool start(std::string& error)
{
    // A second call after a successful start does nothing and reports success.
    if (context) return true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("shader test", 0, 0, 4, 4, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) {
        error = SDL_GetError();
        // Clears whatever was created and calls SDL_Quit, so a later start begins from scratch.
        stop();
        return false;
    }
    // Four corners in triangle-strip order, covering the whole target with two triangles.
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    return true;
}

void stop()
{
    // GL objects can be deleted only while their context exists.
    if (context) {
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    SDL_Quit();
}

bool draw(const draw_request& r, picture& out, std::string& error)
{
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, error);
    // The translated code must define `ps_main` returning vec4; the wrapper writes that to `o`.
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_prelude + r.glsl + "void main() { o = ps_main(); }\n", error);
    if (!vs || !fs) return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        error = "link failed";
        glDeleteProgram(program);
        return false;
    }

    GLuint target = 0, fbo = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    // A 32-bit float target, so values above 1, negatives and infinities survive unclamped into
    // the read-back.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, r.width, r.height, 0, GL_RGBA, GL_FLOAT, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);

    GLuint textures[2] = {0, 0};
    const picture* pictures[2] = {&r.s0, &r.s1};
    for (int i = 0; i < 2; i++) {
        glActiveTexture(GL_TEXTURE0 + i);
        // An empty picture leaves the unit unbound and its entry at 0, which glDeleteTextures
        // ignores later.
        if (pictures[i]->width > 0) textures[i] = upload(*pictures[i]);
        else glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);

    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_s0"), 0);
    glUniform1i(glGetUniformLocation(program, "u_s1"), 1);
    // All 32 vec4 constants are uploaded on every draw, zeros included.
    glUniform4fv(glGetUniformLocation(program, "u_c"), 32, &r.constants[0][0]);
    glVertexAttrib4fv(1, r.colour);

    glViewport(0, 0, r.width, r.height);
    // Pixels the shader discards keep this colour; the default request clears to -7, which no case
    // produces.
    glClearColor(r.clear[0], r.clear[1], r.clear[2], r.clear[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    out.width = r.width;
    out.height = r.height;
    out.rgba.assign(static_cast<size_t>(r.width) * r.height * 4, 0.0f);
    // GL returns the bottom row first, which is why picture row 0 is the bottom of the target.
    glReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_FLOAT, out.rgba.data());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &target);
    glDeleteTextures(2, textures);
    glDeleteProgram(program);
    // Checked once at the end, so it catches an error from any GL call made during the draw.
    const GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e);
        return false;
    }
    return true;
}

}  // namespace shader_harness
