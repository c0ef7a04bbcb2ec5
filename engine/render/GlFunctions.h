/*
 * One list of GL names is expanded with different macros to declare, define and load a function
 * pointer for each, so the three cannot drift apart. The pointers live in engine::gl without the
 * gl prefix, so a caller writes gl::Clear for glClear. They start out null, so Load has to succeed
 * with a context current before anything is called through them. When Load fails, the pointers
 * before the missing one are already set and the later ones are untouched.
 */
#pragma once
// The GL entry points the renderer uses, loaded through SDL once a context is current. The
// same names exist in GL 3.3 core and GLES 3.0, so one table serves both.
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

// An entry gives its name twice because the preprocessor cannot change case: CreateShader makes
// the string "glCreateShader" to look up, CREATESHADER the type PFNGLCREATESHADERPROC. To use a
// further GL function, add one X(Name, NAME) pair; a misspelt second half does not compile, as no
// such type exists. A line added at the end needs a backslash put on the line before it.
#define STILLFIRE_GL_FUNCTIONS(X)                                                                     \
    X(CreateShader, CREATESHADER) X(ShaderSource, SHADERSOURCE) X(CompileShader, COMPILESHADER)       \
    X(GetShaderiv, GETSHADERIV) X(GetShaderInfoLog, GETSHADERINFOLOG) X(DeleteShader, DELETESHADER)   \
    X(CreateProgram, CREATEPROGRAM) X(AttachShader, ATTACHSHADER) X(LinkProgram, LINKPROGRAM)         \
    X(GetProgramiv, GETPROGRAMIV) X(GetProgramInfoLog, GETPROGRAMINFOLOG)                             \
    X(DeleteProgram, DELETEPROGRAM) X(UseProgram, USEPROGRAM) X(BindAttribLocation, BINDATTRIBLOCATION) \
    X(GetUniformLocation, GETUNIFORMLOCATION) X(UniformMatrix4fv, UNIFORMMATRIX4FV)                   \
    X(Uniform4fv, UNIFORM4FV) X(Uniform3fv, UNIFORM3FV) X(Uniform1f, UNIFORM1F)                       \
    X(GenVertexArrays, GENVERTEXARRAYS) X(BindVertexArray, BINDVERTEXARRAY)                           \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS) X(GenBuffers, GENBUFFERS) X(BindBuffer, BINDBUFFER)     \
    X(BufferData, BUFFERDATA) X(DeleteBuffers, DELETEBUFFERS)                                         \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) X(VertexAttribPointer, VERTEXATTRIBPOINTER)   \
    X(DrawArrays, DRAWARRAYS) X(Viewport, VIEWPORT) X(ClearColor, CLEARCOLOR) X(Clear, CLEAR)         \
    X(Enable, ENABLE) X(Disable, DISABLE) X(DepthFunc, DEPTHFUNC) X(ReadPixels, READPIXELS)           \
    X(PixelStorei, PIXELSTOREI) X(Finish, FINISH) X(GetError, GETERROR)                             \
    X(GenTextures, GENTEXTURES) X(BindTexture, BINDTEXTURE) X(TexImage2D, TEXIMAGE2D)                 \
    X(TexSubImage2D, TEXSUBIMAGE2D) X(TexParameteri, TEXPARAMETERI) X(ActiveTexture, ACTIVETEXTURE)   \
    X(DeleteTextures, DELETETEXTURES) X(GenerateMipmap, GENERATEMIPMAP)                               \
    X(Uniform1i, UNIFORM1I) X(Uniform1fv, UNIFORM1FV) X(Uniform2fv, UNIFORM2FV)                       \
    X(Uniform2f, UNIFORM2F) X(Uniform3f, UNIFORM3F) X(Uniform4f, UNIFORM4F)                           \
    X(UniformMatrix3fv, UNIFORMMATRIX3FV)                                                             \
    X(BlendFunc, BLENDFUNC) X(BlendFuncSeparate, BLENDFUNCSEPARATE) X(BlendEquation, BLENDEQUATION)   \
    X(DepthMask, DEPTHMASK) X(CullFace, CULLFACE) X(FrontFace, FRONTFACE) X(ColorMask, COLORMASK)     \
    X(PolygonOffset, POLYGONOFFSET) X(Scissor, SCISSOR) X(GetIntegerv, GETINTEGERV)                   \
    X(GenFramebuffers, GENFRAMEBUFFERS) X(BindFramebuffer, BINDFRAMEBUFFER)                           \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D) X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)   \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS) X(DrawBuffers, DRAWBUFFERS) X(ReadBuffer, READBUFFER)   \
    X(BufferSubData, BUFFERSUBDATA) X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY)             \
    X(VertexAttribDivisor, VERTEXATTRIBDIVISOR) X(VertexAttribIPointer, VERTEXATTRIBIPOINTER)         \
    X(DrawArraysInstanced, DRAWARRAYSINSTANCED) X(DrawElements, DRAWELEMENTS)                         \
    X(DrawElementsInstanced, DRAWELEMENTSINSTANCED) X(StencilFunc, STENCILFUNC) X(StencilOp, STENCILOP)  \
    X(StencilMask, STENCILMASK) X(ClearStencil, CLEARSTENCIL)

// With extern these are declarations only; the storage comes from the one source file that expands
// the list again with initialisers. The PFNGL types stay available although the prototypes are
// switched off above.
#define STILLFIRE_GL_DECLARE(name, upper) extern PFNGL##upper##PROC name;
// An entry becomes, for example, extern PFNGLCLEARPROC Clear;
STILLFIRE_GL_FUNCTIONS(STILLFIRE_GL_DECLARE)
#undef STILLFIRE_GL_DECLARE

// Loads every entry point from the current context; an empty string when all were found,
// otherwise the name of the first one missing.
std::string Load();

}  // namespace engine::gl
