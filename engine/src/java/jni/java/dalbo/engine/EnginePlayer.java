package dalbo.engine;

// The engine's Android player class: the host activity sets `currentActivity` to itself in its
// onCreate, before the engine starts, and the native side reads it from here.
public final class EnginePlayer {
    private EnginePlayer() {}

    public static volatile Object currentActivity;
}
