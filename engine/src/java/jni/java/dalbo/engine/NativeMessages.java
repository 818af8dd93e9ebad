package dalbo.engine;

// Messages from the Java side to a named scene object: the operation is called with the
// argument on the engine's main thread, in a later frame. Any thread.
public final class NativeMessages {
    private NativeMessages() {}

    public static native void send(String objectName, String operation, String argument);
}
