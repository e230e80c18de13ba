define(function(){return {"line_id":"2004","line_name":"幽影刺客"};});/* zandrel offline sample */
