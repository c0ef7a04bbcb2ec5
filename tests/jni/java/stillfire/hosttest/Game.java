package stillfire.hosttest;

import stillfire.host.Host;

/** The game as the test drives it (natives of the test's library, which loads the game's). */
final class Game {
    static {
        System.loadLibrary("stillfire_host_test");
    }

    private Game() {}

    /** A headless world with the receiver on {@code host} installed and the facade made. */
    static native void start(Host host);

    static native void stop();

    /** Runs one frame; its number, counted from 1 since start. */
    static native int frame();

    /** What the game's callbacks saw since the last call, as "what@frame" (with marks when off the game's thread, inside the request or outside a frame), separated by spaces. */
    static native String takeOutcomes();

    /** Writes a host event among the outcomes, to see its order. */
    static native void note(String what);

    static native void requestVideo();

    static native boolean hasInters();

    static native void showInters();

    static native void reportWin(int levelNum);

    static native void reportReviveClick();

    static native void reportFromNativeThread(String text);

    static native void login();

    static native boolean loginFlag();

    static native int channel();

    static native boolean hasGameCounsel();
}
