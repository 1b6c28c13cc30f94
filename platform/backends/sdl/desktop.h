#pragma once
// What a window needs to behave on a desktop: a video driver a person can see, the game's icon, and a
// window that another program destroys ending the run as a quit rather than in an X error.
#include <string>

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace plat::sdl::desktop {

// After SDL's video has started: throws std::runtime_error when its driver draws nowhere visible
// ("offscreen", "dummy") and SDL_VIDEODRIVER did not ask for that driver.
void refuseUnseenDriver();

// The heart logo drawn at size x size, premultiplied-free ARGB; nullptr if it cannot be drawn.
SDL_Surface* drawIcon(int size);

// Sets the icon and, on X11, starts watching for the window being destroyed from outside.
void dress(SDL_Window* window);
// Each event of the frame passes here; true from the frame the dressed window is known to be gone.
void notice(const SDL_Event& e);
bool windowGone();
// The X connection's descriptor while the window is watched, else -1: the window sleeps on it between
// frames. SDL's own wait wakes itself by sending the window an event, which fails once another
// program has destroyed the window.
int eventFd();
// Stops watching. Called after SDL_DestroyWindow and before SDL's video stops, so that the errors of
// destroying a window that is already gone are still expected ones.
void undress();
// Lets go of the error handler. Called once SDL's video has stopped: SDL wakes a wait on events by
// sending the window an event over a connection of its own, whose errors are read only as it closes.
void forget();

}  // namespace plat::sdl::desktop
