package dalbo.engine;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

// The handler of a Java interface implemented in C++: every call of the proxy goes to the native
// handler registered under `id`. java.lang.Object's methods are answered here.
public final class NativeInvocationHandler implements InvocationHandler {
    private final long id;
    private final String interfaceName;

    private NativeInvocationHandler(long id, String interfaceName) {
        this.id = id;
        this.interfaceName = interfaceName;
    }

    public static Object create(Class<?> type, long id) {
        return Proxy.newProxyInstance(type.getClassLoader(), new Class<?>[] {type},
                                      new NativeInvocationHandler(id, type.getName()));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
            case "equals": return proxy == args[0];
            case "hashCode": return System.identityHashCode(proxy);
            default: return "native proxy of " + interfaceName;
            }
        }
        Object result = invokeNative(id, interfaceName, method.getName(), args == null ? new Object[0] : args);
        Class<?> type = method.getReturnType();
        // A primitive result the native side left unanswered becomes that type's zero.
        if (result == null && type.isPrimitive() && type != void.class) return zeroOf(type);
        return result;
    }

    private static Object zeroOf(Class<?> type) {
        if (type == boolean.class) return false;
        if (type == long.class) return 0L;
        if (type == float.class) return 0f;
        if (type == double.class) return 0d;
        if (type == char.class) return (char) 0;
        if (type == byte.class) return (byte) 0;
        if (type == short.class) return (short) 0;
        return 0;
    }

    private static native Object invokeNative(long id, String interfaceName, String method, Object[] args);
}
