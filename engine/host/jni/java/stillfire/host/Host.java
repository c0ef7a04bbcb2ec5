package stillfire.host;

/**
 * What the game asks of the phone's advertising, analytics and login services. The game's
 * native receiver calls these methods, on the game's thread or another; each must return
 * at once. Outcomes (a video's end, a login, the services' start-up) go back through
 * {@link NativeHost}, with the handle given to {@link #setReceiver}, from any thread.
 */
public interface Host {
    /** The handle of the game's receiver, to be passed with every answer; 0 once the game lets go. */
    void setReceiver(long receiver);

    /** The banner by its type as decimal text: "0" at the bottom, "1" at the top. */
    void showBanner(String type);

    void hideBanner();

    boolean isIntersReady();

    /** Shows an interstitial if one is ready; otherwise does nothing. */
    void showInters();

    boolean isVideoReady();

    /** Plays the video that isVideoReady said is there; its end goes to NativeHost.rewardVideo. */
    void playVideo();

    boolean isBigNativeReady();

    void showBigNative();

    void hideBigNative();

    /** Takes over the game's exit (the host's exit dialog). */
    void exit();

    boolean offersExitDialog();

    /** One analytics document, as compact JSON text. */
    void reportCustomEvent(String json);

    /** Logs in; the outcome goes to NativeHost.loginResult. */
    void login();

    void logout();

    /** An integer method of the activity, without arguments ("requestChannelValue"); -1 when it has none. */
    int callActivityInt(String method);
}
