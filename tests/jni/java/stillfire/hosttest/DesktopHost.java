package stillfire.hosttest;

import java.util.ArrayList;
import java.util.List;

import stillfire.host.Host;
import stillfire.host.NativeHost;

/**
 * A stand-in for the phone's services: readiness and outcomes are set by the test, calls are
 * written down, and answers come either inside the game's call or from a second thread.
 */
final class DesktopHost implements Host {
    enum Answer { INSIDE_THE_CALL, SECOND_THREAD }

    volatile long receiver;

    boolean videoReady;
    String videoCode = "1";
    Answer videoAnswer = Answer.SECOND_THREAD;
    boolean intersReady;
    boolean intersQuestionThrows;
    boolean loginSucceeds = true;
    Answer loginAnswer = Answer.SECOND_THREAD;
    int channel = -1;

    final List<String> calls = new ArrayList<>();
    final List<String> reports = new ArrayList<>();
    Thread lastReportThread;
    private Thread answering;

    /** Waits for the answers given from the second thread. */
    void awaitAnswers() throws InterruptedException {
        if (answering != null) answering.join();
        answering = null;
    }

    /** Answers from a second thread, started now, as the services do. */
    void answerLater(Runnable answer) {
        answering = new Thread(answer, "host-answers");
        answering.start();
    }

    private void answer(Answer how, Runnable answer) {
        if (how == Answer.INSIDE_THE_CALL) answer.run();
        else answerLater(answer);
    }

    @Override public void setReceiver(long receiver) { this.receiver = receiver; }

    @Override public void showBanner(String type) { calls.add("showBanner " + type); }

    @Override public void hideBanner() { calls.add("hideBanner"); }

    @Override public boolean isIntersReady() {
        if (intersQuestionThrows) throw new IllegalStateException("interstitial service not started");
        return intersReady;
    }

    @Override public void showInters() { calls.add("showInters"); }

    @Override public boolean isVideoReady() { return videoReady; }

    @Override public void playVideo() {
        calls.add("playVideo");
        final long to = receiver;
        final String code = videoCode;
        answer(videoAnswer, () -> NativeHost.rewardVideo(to, code));
    }

    @Override public boolean isBigNativeReady() { return false; }

    @Override public void showBigNative() { calls.add("showBigNative"); }

    @Override public void hideBigNative() { calls.add("hideBigNative"); }

    @Override public void exit() { calls.add("exit"); }

    @Override public boolean offersExitDialog() { return false; }

    @Override public void reportCustomEvent(String json) {
        reports.add(json);
        lastReportThread = Thread.currentThread();
    }

    @Override public void login() {
        calls.add("login");
        final long to = receiver;
        final boolean success = loginSucceeds;
        answer(loginAnswer, () -> NativeHost.loginResult(to, success));
    }

    @Override public void logout() {
        calls.add("logout");
        Game.note("logout");
    }

    @Override public int callActivityInt(String method) {
        return method.equals("requestChannelValue") ? channel : -1;
    }
}
