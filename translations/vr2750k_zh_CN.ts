<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>DeviceOpening</name>
    <message>
        <source>设备属于 %1 组，本程序不在该组中。请把当前用户加入 %1 组（sudo adduser &quot;$USER&quot; %1），然后重新登录。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前用户已列在 %1 组中，但本次登录早于加入该组，请注销后重新登录。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备的属主为 %2，属组为 %1，权限为 %3。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>请选择端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已打开或被占用！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口出错，请确定串口是否已被占用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已有24个请求等待发送，请等设备回复后再按！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 已按“关闭串口”关闭。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的功能码格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的起始地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误,正确的值应该为1-30!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为100-60000!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为50-60000!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Refusals</name>
    <message>
        <source>你输入的值有误，请输入0-9的数据，不能含字母！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的值有误，正确的值范围为-10到10!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的值超出范围，无法写入设备!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的设备地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的原设备地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的目标设备地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-250</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-250!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>除数不能为零</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算结果超出范围!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>expected COMn=DEVICE or log=DIR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>log= names no folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang= takes en or zh, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1= names no device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no port %1 in the list (COM1 to COM%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot; (expected COMn=DEVICE or log=DIR)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cannot be read (%2); its settings are not used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:%2: %3, line skipped: %4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Traffic</name>
    <message>
        <source>未发送请求，收到的数据不是回复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复不完整：字节数不足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复来自其他地址的设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备拒绝了请求（异常码 %1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备拒绝了请求（异常回复）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复的功能码与请求不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC 校验错误：回复在线路上出错</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复中没有电压数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复的寄存器与写入的不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复的字节数不是一个寄存器的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复中的地址无效（应为 1 到 250）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>serial::SerialControl</name>
    <message>
        <source>串口 %1 已打开，不能更换端口，请先关闭串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口号 %1 无效，端口号从 1 开始（1 即 COM1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 已打开，不能更改波特率，请先关闭串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率 %1 无效。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 已经打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法丢弃接收的数据（%2）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口未打开，不能发送。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 发送失败：设备还没有取走等待发送的 %2 个字节，等待发送的数据最多 %3 个字节。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 发送失败（%2）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备 %2 不存在。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：已被其他程序占用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备 %2 不存在。可在设置文件 %3 中写 %1=/dev/ttyUSB0 指定设备，或用环境变量 VR2750K_COM%4、命令行选项 --port %1=设备。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备路径 %2 太长，它的锁文件名超过系统允许的 %3 个字节。请用较短的路径或链接指定设备。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：没有设备 %2 的读写权限。%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：没有设备 %2 的读写权限。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备 %2 已被其他程序占用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备 %2 出错（%3）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 的设备已断开（%2）。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
