package stillfire.hosttest;

import java.util.List;
import java.util.Objects;

import stillfire.host.NativeHost;

/**
 * The game in a desktop virtual machine, driven from Java through its JNI receiver and back:
 * every outcome must reach the game's callbacks on the game's thread, at the delivery point
 * of a later frame, never inside the request that caused it. Exits 1 when a check fails.
 */
public final class HostExchangeTest {
    private static int checks;
    private static int failures;

    private static void expect(String what, Object actual, Object expected) {
        ++checks;
        if (Objects.equals(actual, expected)) return;
        ++failures;
        System.out.println("FAIL " + what + ": got " + actual + ", expected " + expected);
    }

    private record VideoCase(String name, boolean ready, String code, DesktopHost.Answer answer, String outcome) {}

    private static void rewardedVideos(DesktopHost host) throws InterruptedException {
        final List<VideoCase> cases = List.of(
            new VideoCase("watched, answered from the second thread", true, "1", DesktopHost.Answer.SECOND_THREAD, "video-success"),
            new VideoCase("watched, answered inside the call", true, "1", DesktopHost.Answer.INSIDE_THE_CALL, "video-success"),
            new VideoCase("closed early", true, "0", DesktopHost.Answer.INSIDE_THE_CALL, "video-fail"),
            new VideoCase("ended with no code", true, null, DesktopHost.Answer.SECOND_THREAD, "video-fail"),
            new VideoCase("none ready", false, "1", DesktopHost.Answer.INSIDE_THE_CALL, "video-fail"));
        for (VideoCase c : cases) {
            host.videoReady = c.ready;
            host.videoCode = c.code;
            host.videoAnswer = c.answer;
            host.calls.clear();
            Game.requestVideo();
            expect(c.name + ": nothing heard inside the request", Game.takeOutcomes(), "");
            host.awaitAnswers();
            expect(c.name + ": nothing heard before the next frame", Game.takeOutcomes(), "");
            final int frame = Game.frame();
            expect(c.name + ": outcome", Game.takeOutcomes(), c.outcome + "@" + frame);
            expect(c.name + ": the host played a video", host.calls.contains("playVideo"), c.ready);
        }
    }

    private static void interstitials(DesktopHost host) {
        host.calls.clear();
        host.intersReady = false;
        expect("no interstitial ready", Game.hasInters(), false);
        host.intersReady = true;
        expect("an interstitial ready", Game.hasInters(), true);
        Game.showInters();
        expect("the host shows it", host.calls, List.of("showInters"));
        // The runner checks that stderr names the method that threw.
        host.intersQuestionThrows = true;
        expect("a host that throws answers no", Game.hasInters(), false);
        host.intersQuestionThrows = false;
        expect("the next call goes through", Game.hasInters(), true);
    }

    private static void analytics(DesktopHost host) throws InterruptedException {
        host.reports.clear();
        Game.reportWin(5);
        Game.reportReviveClick();
        expect("the documents arrive as written",
               host.reports,
               List.of("{\"eventName\":\"levelpro\",\"data\":{\"win\":5}}",
                       "{\"eventName\":\"btnclick\",\"data\":{\"revive_click\":\"1\"}}"));

        // From a thread the virtual machine has never seen: attached for the call, let go at its end.
        final String text = "{\"eventName\":\"levelpro\",\"data\":{\"gameLevelPro\":\"第5区 🎯\"}}";
        Game.reportFromNativeThread(text);
        expect("a native thread's report arrives whole", host.reports.get(host.reports.size() - 1), text);
        expect("the native thread was attached", host.lastReportThread.getName(), "stillfire-game");
        host.lastReportThread.join(5000);
        expect("the native thread is let go at its end", host.lastReportThread.isAlive(), false);
    }

    private static void logins(DesktopHost host) throws InterruptedException {
        host.calls.clear();
        host.loginSucceeds = true;
        host.loginAnswer = DesktopHost.Answer.SECOND_THREAD;
        Game.login();
        host.awaitAnswers();
        expect("login: nothing heard before the frame", Game.takeOutcomes(), "");
        int frame = Game.frame();
        expect("login success", Game.takeOutcomes(), "login-success@" + frame);
        expect("logged in", Game.loginFlag(), true);

        host.loginSucceeds = false;
        host.loginAnswer = DesktopHost.Answer.INSIDE_THE_CALL;
        Game.login();
        expect("login failure: nothing heard inside the request", Game.takeOutcomes(), "");
        frame = Game.frame();
        expect("login failure: the host logs out before the failure is told",
               Game.takeOutcomes(), "host:logout@" + frame + " login-fail@" + frame);
        expect("logged out", Game.loginFlag(), false);
        expect("host calls", host.calls, List.of("login", "login", "logout"));

        // The services failing to start clear the flag too.
        host.loginSucceeds = true;
        Game.login();
        Game.frame();
        Game.takeOutcomes();
        final long to = host.receiver;
        host.answerLater(() -> NativeHost.initSdkResult(to, false));
        host.awaitAnswers();
        expect("start-up failure: still logged in before the frame", Game.loginFlag(), true);
        Game.frame();
        expect("start-up failure: logged out", Game.loginFlag(), false);
    }

    private static void channels(DesktopHost host) {
        final int[][] cases = {{1182, 0}, {1012, 1}, {-1, 1}};  // the channel, and whether the game counsel shows
        for (int[] c : cases) {
            host.channel = c[0];
            expect("channel " + c[0], Game.channel(), c[0]);
            expect("game counsel on channel " + c[0], Game.hasGameCounsel(), c[1] == 1);
        }
    }

    // An answer that comes after the game let its receiver go is dropped (the runner checks
    // stderr says so); a new game gets a new handle.
    private static void lateAnswer(DesktopHost host) throws InterruptedException {
        final long old = host.receiver;
        Game.stop();
        expect("the host is told the receiver is gone", host.receiver, 0L);
        NativeHost.rewardVideo(old, "1");
        Game.start(host);
        expect("a new receiver has a new handle", host.receiver != 0 && host.receiver != old, true);
        host.videoReady = true;
        host.videoCode = "1";
        Game.requestVideo();
        host.awaitAnswers();
        final int frame = Game.frame();
        expect("the new game hears its own video", Game.takeOutcomes(), "video-success@" + frame);
    }

    public static void main(String[] args) throws InterruptedException {
        final DesktopHost host = new DesktopHost();
        Game.start(host);
        expect("the host knows its receiver", host.receiver != 0, true);
        rewardedVideos(host);
        interstitials(host);
        analytics(host);
        logins(host);
        channels(host);
        lateAnswer(host);
        Game.stop();
        System.out.println("host exchange: " + checks + " checks, " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
