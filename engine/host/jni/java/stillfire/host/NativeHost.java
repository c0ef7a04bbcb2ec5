package stillfire.host;

/**
 * The game's side of the exchange: how a video, a login or the services' start-up went. Safe
 * from any thread; the game hears the answer at its next frame, never inside these calls. An
 * answer for a receiver that is gone is dropped.
 */
public final class NativeHost {
    private NativeHost() {}

    /** "1" when the video was watched to the end; any other code (null too) when it was not. */
    public static native void rewardVideo(long receiver, String code);

    public static native void loginResult(long receiver, boolean success);

    public static native void initSdkResult(long receiver, boolean successful);
}
